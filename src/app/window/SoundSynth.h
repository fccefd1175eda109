// The game's sounds, made by code at start-up: a short click for buttons, a bright coin chime,
// and a calm music loop that joins end to start without a seam. Mono samples from -1 to 1.
#pragma once

#include <vector>

namespace parkhaven {

class SoundSynth {
public:
    static constexpr int sampleRate = 44100;

    static std::vector<float> Click();
    static std::vector<float> Coin();
    // About twenty seconds: four chords with a soft pad, a plucked arpeggio, bass and a shaker.
    static std::vector<float> Music();
};

} // namespace parkhaven
