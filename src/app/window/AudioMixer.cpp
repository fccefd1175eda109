/*
 * Turns the scene's playing sources into a list of voices and mixes them into SDL's float stereo
 * buffers. Open chooses a back end, starts the device and has the music composed in the
 * background. Update walks the scene once a frame and, holding the device lock, brings the voices
 * in line with what the walk found. SDL calls Callback for each buffer, and Mix advances the same
 * voices; the lock is what keeps the two apart.
 */
#include "app/window/AudioMixer.h"

#include "app/window/BackgroundTask.h"
#include "app/window/SoundSynth.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <typeinfo>

namespace parkhaven {

namespace {

// Keeps the sum under full scale without touching quiet sound.
float Limit(float x) {
    // The curve meets the straight part at 0.7 with the same slope, so there is no jump, and it
    // flattens towards 1: an input of 1.0 comes out near 0.93.
    const float a = std::abs(x);
    if (a < 0.7f) {
        return x;
    }
    return std::copysign(0.7f + 0.3f * std::tanh((a - 0.7f) / 0.3f), x);
}

// True when ALSA lists a sound card. Without one, SDL's ALSA back end finds nothing and ALSA
// prints its own errors on the terminal.
bool AlsaHasCard() {
    std::ifstream cards("/proc/asound/cards");
    std::string line;
    while (std::getline(cards, line)) {
        // A card's line begins, after padding, with its number; the line ALSA gives when there is
        // no card does not.
        const auto first = line.find_first_not_of(' ');
        if (first != std::string::npos && std::isdigit(static_cast<unsigned char>(line[first]))) {
            return true;
        }
    }
    return false;
}

// The back ends SDL may try, in its own order: never the silent ones, and ALSA (and sndio, which
// plays through ALSA unless AUDIODEVICE names a server) only when ALSA has a card.
std::string AudioDrivers() {
    const bool alsa = AlsaHasCard();
    const char* sndioServer = std::getenv("AUDIODEVICE");
    std::string drivers;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const std::string name = SDL_GetAudioDriver(i);
        if (name == "dummy" || name == "disk" || (name == "alsa" && !alsa) ||
            (name == "sndio" && !alsa && !(sndioServer && *sndioServer))) {
            continue;
        }
        drivers += (drivers.empty() ? "" : ",") + name;
    }
    return drivers;
}

} // namespace

AudioMixer::~AudioMixer() {
    if (device) {
        SDL_CloseAudioDevice(device);
    }
    // The work writes to composed, which is declared after composer and so would be destroyed
    // first; ending the task here keeps that member alive for it.
    composer.reset(); // waits for the music if it is being made
}

bool AudioMixer::Open() {
    // A back end the player chose with SDL_AUDIODRIVER is tried as it is. A machine without sound
    // is common (servers, CI): the game then plays silently and says so at the info level.
    if (const char* chosen = std::getenv("SDL_AUDIODRIVER"); !(chosen && *chosen)) {
        const std::string drivers = AudioDrivers();
        if (drivers.empty()) {
            engine::Log::Info("no sound device: the game plays without sound");
            return false;
        }
        // SDL reads the hint when the audio subsystem starts, so it has to be set before
        // SDL_InitSubSystem.
        SDL_SetHint("SDL_AUDIODRIVER", drivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Info(std::string("no sound device, the game plays without sound: ") + SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = SoundSynth::sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioMixer::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes to the format are allowed, so SDL converts if the hardware differs and Mix can
    // count on stereo floats.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device) {
        engine::Log::Info(std::string("no sound device, the game plays without sound: ") + SDL_GetError());
        return false;
    }
    clips["click"] = std::make_shared<const Clip>(SoundSynth::Click());
    clips["coin"] = std::make_shared<const Clip>(SoundSynth::Coin());
    // The task writes only composed; Update puts it into clips once Done is true, so the map is
    // never changed from another thread.
    composer = std::make_unique<BackgroundTask>(
        [this] { composed = std::make_shared<const Clip>(SoundSynth::Music()); });
    SDL_PauseAudioDevice(device, 0);
    return true;
}

std::shared_ptr<const AudioMixer::Clip> AudioMixer::Find(const std::string& name, bool loop) const {
    auto it = clips.find(name);
    if (it == clips.end()) {
        // A loop asked for before the music is ready gets null; Update then adds no voice and
        // tries again next frame.
        it = clips.find(loop ? "music" : "click");
    }
    return it == clips.end() ? nullptr : it->second;
}

void AudioMixer::Visit(const engine::Object& object, std::vector<Wanted>& sources,
                       std::vector<Wanted>& oneShots) {
    if (!object.ActiveSelf() || object.IsDestroyed()) {
        return;
    }
    std::uint64_t ordinal = 0;
    for (const auto& component : object.Components()) {
        engine::Component& held = *component;
        if (typeid(held) != typeid(engine::AudioSource)) {
            continue;
        }
        auto& source = static_cast<engine::AudioSource&>(held);
        const engine::ObjectId id = object.Id();
        // The low four bits number the object's sources from 1, playing or not, so a key stays put
        // when a neighbour stops and differs from the 0 of one-shots. Index 2, generation 1, first
        // source gives 0x2000000011; there is room for 15 sources.
        const std::uint64_t key =
            ((static_cast<std::uint64_t>(id.index) << 32 | id.generation) << 4) + ++ordinal;
        if (source.IsPlaying() && !source.clip.empty()) {
            sources.push_back({key, source.clip, std::clamp(source.volume, 0.0f, 1.0f), source.loop});
        }
        for (const engine::OneShot& shot : source.TakeOneShots()) {
            oneShots.push_back({0, shot.clip, std::clamp(shot.volume, 0.0f, 1.0f), false});
        }
    }
    for (const engine::Object* child : object.Children()) {
        Visit(*child, sources, oneShots);
    }
}

void AudioMixer::Update(engine::Scene* scene) {
    if (!device) {
        return;
    }
    if (composer && composer->Done() && !clips.contains("music")) {
        clips["music"] = composed;
    }
    std::vector<Wanted> sources;
    std::vector<Wanted> oneShots;
    if (scene) {
        for (const engine::Object* root : scene->Roots()) {
            Visit(*root, sources, oneShots);
        }
    }

    SDL_LockAudioDevice(device);
    // Voices that played out: a once-only clip is not started again while its source plays on.
    for (const Voice& voice : voices) {
        // Noted before the erase below, which removes finished voices and with them the only
        // record that the clip played out.
        if (voice.finished && voice.key != 0) {
            done[voice.key] = voice.clipName;
        }
    }
    std::erase_if(voices, [&](const Voice& voice) {
        if (voice.finished) {
            return true;
        }
        // A voice with a key goes as soon as its source stops or changes clip; a one-shot has key
        // 0 and stays until it has played out.
        return voice.key != 0 && std::none_of(sources.begin(), sources.end(), [&](const Wanted& w) {
                   return w.key == voice.key && w.clip == voice.clipName;
               });
    });
    for (const Wanted& want : sources) {
        auto it =
            std::find_if(voices.begin(), voices.end(), [&](const Voice& v) { return v.key == want.key; });
        if (it != voices.end()) {
            it->volume = want.volume;
            it->loop = want.loop;
            continue;
        }
        if (auto finished = done.find(want.key);
            !want.loop && finished != done.end() && finished->second == want.clip) {
            continue;
        }
        if (auto clip = Find(want.clip, want.loop)) {
            // A loop starts from gain 0 and fades in over its first buffer; a once-only clip
            // starts at its wanted volume, so its attack is not softened.
            voices.push_back({want.key, want.clip, clip, 0, want.volume, want.loop ? 0.0f : want.volume,
                              want.loop, false});
        }
    }
    for (const Wanted& shot : oneShots) {
        if (auto clip = Find(shot.clip, false)) {
            voices.push_back({0, shot.clip, clip, 0, shot.volume, shot.volume, false, false});
        }
    }
    SDL_UnlockAudioDevice(device);

    // Forget the sources that stopped, so that playing them again starts their clip afresh.
    std::erase_if(done, [&](const auto& entry) {
        return std::none_of(sources.begin(), sources.end(),
                            [&](const Wanted& w) { return w.key == entry.first; });
    });
}

void AudioMixer::Callback(void* self, unsigned char* stream, int bytes) {
    static_cast<AudioMixer*>(self)->Mix(reinterpret_cast<float*>(stream),
                                        bytes / static_cast<int>(sizeof(float) * 2));
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + frames * 2, 0.0f);
    for (Voice& voice : voices) {
        if (!voice.clip || voice.clip->empty() || voice.finished) {
            continue;
        }
        const Clip& clip = *voice.clip;
        // The gain moves in equal steps across the buffer, so that a volume change makes no click:
        // from 0 to 0.5 over 1024 frames is about 0.0005 a frame.
        const float step = (voice.volume - voice.applied) / static_cast<float>(frames);
        float gain = voice.applied;
        for (int i = 0; i < frames; ++i) {
            gain += step;
            const float sample = clip[voice.position] * gain;
            out[i * 2] += sample;
            out[i * 2 + 1] += sample;
            if (++voice.position >= clip.size()) {
                if (!voice.loop) {
                    voice.finished = true;
                    break;
                }
                voice.position = 0;
            }
        }
        voice.applied = voice.volume;
    }
    for (int i = 0; i < frames * 2; ++i) {
        // Limited after all voices are summed: two at 0.8 make 1.6, which comes out just under 1.
        out[i] = Limit(out[i]);
    }
}

} // namespace parkhaven
