// Plays the scene's audio sources through SDL audio: every playing source's clip (looped when
// it loops, such as the music) and every one-shot they ask for, at the volumes the scene sets.
// Clips are the game's own synthesised sounds, found by name; a clip name it does not know plays
// the click (one-shots) or the music (loops).
#pragma once

#include "app/window/BackgroundTask.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class Scene;
} // namespace engine

namespace parkhaven {

class AudioMixer {
public:
    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;
    ~AudioMixer();

    // Opens the default audio device; false when there is none (the game then stays silent).
    bool Open();
    bool IsOpen() const { return device != 0; }
    // Called once a frame: starts, keeps and stops the voices the scene's sources ask for.
    void Update(engine::Scene* scene);

private:
    using Clip = std::vector<float>;
    struct Voice {
        std::uint64_t key; // the source that plays it; 0 for one-shots
        std::string clipName;
        std::shared_ptr<const Clip> clip;
        std::size_t position = 0;
        float volume = 1.0f;  // wanted
        float applied = 0.0f; // reached, moved towards the wanted volume a buffer at a time
        bool loop = false;
        bool finished = false;
    };

    static void Callback(void* self, unsigned char* stream, int bytes);
    void Mix(float* out, int frames);
    std::shared_ptr<const Clip> Find(const std::string& name, bool loop) const;
    struct Wanted {
        std::uint64_t key;
        std::string clip;
        float volume;
        bool loop;
    };
    void Visit(const engine::Object& object, std::vector<Wanted>& sources, std::vector<Wanted>& oneShots);

    std::uint32_t device = 0;
    std::map<std::string, std::shared_ptr<const Clip>, std::less<>> clips;
    std::vector<Voice> voices;                 // shared with the audio thread, under the device lock
    std::map<std::uint64_t, std::string> done; // sources whose once-only clip has played out
    std::unique_ptr<BackgroundTask> composer;  // makes the music beside the frames
    std::shared_ptr<const Clip> composed;      // once the composer is done
};

} // namespace parkhaven
