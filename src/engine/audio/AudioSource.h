// A source of sound on an object: a clip to play (looped for music), a volume and one-shot
// sounds. Headless runs keep the state only; a front end plays what the sources ask for.
#pragma once

#include "engine/scene/Component.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

struct OneShot {
    std::string clip;
    float volume;
};

class AudioSource final : public ComponentOf<AudioSource> {
public:
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;

    void Play() { playing = true; }
    void Stop() { playing = false; }
    bool IsPlaying() const { return playing; }
    // Plays `oneShotClip` once over whatever the source plays, at volume × scale.
    void PlayOneShot(const std::string& oneShotClip, float scale = 1.0f);

    int OneShotCount() const { return oneShotCount; }
    const std::string& LastOneShot() const { return lastOneShot; }
    // The one-shots asked for since the front end last took them.
    std::vector<OneShot> TakeOneShots();

private:
    bool playing = false;
    int oneShotCount = 0;
    std::string lastOneShot;
    std::vector<OneShot> queued;
};

} // namespace engine
