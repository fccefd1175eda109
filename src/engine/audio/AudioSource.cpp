#include "engine/audio/AudioSource.h"

namespace engine {

void AudioSource::PlayOneShot(const std::string& oneShotClip, float scale) {
    ++oneShotCount;
    lastOneShot = oneShotClip;
    if (queued.size() < 16) { // nobody drains the queue headless: keep it small
        queued.push_back({oneShotClip, volume * scale});
    }
}

std::vector<OneShot> AudioSource::TakeOneShots() {
    return std::exchange(queued, {});
}

} // namespace engine
