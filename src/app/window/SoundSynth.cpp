#include "app/window/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace parkhaven {

namespace {

constexpr double tau = 2.0 * std::numbers::pi;

double Frequency(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

// Adds a note into `out` from `start` (seconds), wrapping past the end so that a loop's last
// notes ring on into its beginning. `partials` are the strengths of the harmonics 1, 2, 3...
// `envelope(t)` shapes it over `length` seconds.
template <typename Envelope>
void AddNote(std::vector<float>& out, double start, double length, double frequency,
             std::initializer_list<double> partials, double gain, Envelope envelope, bool wrap) {
    const auto total = static_cast<std::int64_t>(out.size());
    const auto first = static_cast<std::int64_t>(start * SoundSynth::sampleRate);
    const auto count = static_cast<std::int64_t>(length * SoundSynth::sampleRate);
    // Each harmonic turns a unit vector by a fixed angle per sample: no sine per sample.
    std::vector<double> x, y, c, s, strength;
    int harmonic = 1;
    for (double p : partials) {
        const double step = tau * frequency * harmonic / SoundSynth::sampleRate;
        x.push_back(1.0);
        y.push_back(0.0);
        c.push_back(std::cos(step));
        s.push_back(std::sin(step));
        strength.push_back(p);
        ++harmonic;
    }
    for (std::int64_t i = 0; i < count; ++i) {
        std::int64_t at = first + i;
        if (at >= total) {
            if (!wrap) {
                break;
            }
            at %= total;
        }
        double sample = 0.0;
        for (std::size_t h = 0; h < x.size(); ++h) {
            sample += y[h] * strength[h];
            const double nx = x[h] * c[h] - y[h] * s[h];
            y[h] = x[h] * s[h] + y[h] * c[h];
            x[h] = nx;
        }
        out[static_cast<std::size_t>(at)] +=
            static_cast<float>(sample * gain * envelope(static_cast<double>(i) / SoundSynth::sampleRate));
    }
}

void Normalize(std::vector<float>& samples, float peak) {
    float loudest = 0.0f;
    for (float v : samples) {
        loudest = std::max(loudest, std::abs(v));
    }
    if (loudest > 0.0f) {
        for (float& v : samples) {
            v *= peak / loudest;
        }
    }
}

// A struck note: a quick rise and a fall that rings for `decay` seconds.
auto Pluck(double decay) {
    return [decay](double t) { return std::min(1.0, t / 0.004) * std::exp(-t / decay); };
}

} // namespace

std::vector<float> SoundSynth::Click() {
    std::vector<float> out(static_cast<std::size_t>(0.07 * sampleRate), 0.0f);
    // A falling blip over a very short tick of noise.
    double phase = 0.0;
    std::uint32_t noise = 12345;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double frequency = 1500.0 * std::exp(-t * 25.0) + 600.0;
        phase += tau * frequency / sampleRate;
        noise = noise * 1664525u + 1013904223u;
        const double white = static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
        const double body = std::sin(phase) * std::exp(-t * 55.0);
        const double tick = white * std::exp(-t * 900.0) * 0.3;
        out[i] = static_cast<float>((body + tick) * std::min(1.0, t / 0.001));
    }
    Normalize(out, 0.6f);
    return out;
}

std::vector<float> SoundSynth::Coin() {
    std::vector<float> out(static_cast<std::size_t>(0.5 * sampleRate), 0.0f);
    // Two bright bell notes, a fourth apart, the second right after the first.
    AddNote(out, 0.0, 0.12, Frequency(83), {1.0, 0.0, 0.25}, 0.5, Pluck(0.08), false);
    AddNote(out, 0.07, 0.43, Frequency(88), {1.0, 0.0, 0.3, 0.0, 0.1}, 0.6, Pluck(0.15), false);
    Normalize(out, 0.55f);
    return out;
}

std::vector<float> SoundSynth::Music() {
    constexpr double beat = 60.0 / 96.0;
    struct Chord {
        int bass;
        int tones[3];
    };
    // C, A minor, F, G: two bars each.
    const Chord chords[] = {{48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}}};
    constexpr int beatsPerChord = 8;
    const double length = beat * beatsPerChord * 4;
    std::vector<float> out(static_cast<std::size_t>(length * sampleRate), 0.0f);

    for (int index = 0; index < 4; ++index) {
        const Chord& chord = chords[index];
        const double start = index * beatsPerChord * beat;
        const double hold = beatsPerChord * beat;
        // The pad: each tone twice, a hair apart, swelling in and fading out over the next chord.
        for (int tone : chord.tones) {
            for (double detune : {0.9985, 1.0015}) {
                AddNote(
                    out, start, hold + 1.5, Frequency(tone) * detune, {1.0, 0.18}, 0.045,
                    [hold](double t) {
                        const double in = std::min(1.0, t / 0.8);
                        const double fall = t > hold ? std::max(0.0, 1.0 - (t - hold) / 1.5) : 1.0;
                        return in * fall;
                    },
                    true);
            }
        }
        // An arpeggio of eighth notes an octave up, leaning on the beat.
        const int pattern[] = {0, 1, 2, 1, 0, 1, 2, 3};
        for (int step = 0; step < beatsPerChord * 2; ++step) {
            const int which = pattern[step % 8];
            const int note = which == 3 ? chord.tones[0] + 24 : chord.tones[which] + 12;
            const double accent = step % 2 == 0 ? 1.0 : 0.7;
            AddNote(out, start + step * beat / 2, 1.4, Frequency(note), {1.0, 0.3, 0.08}, 0.09 * accent,
                    Pluck(0.35), true);
        }
        // Bass on the first and third beat of each bar.
        for (int b = 0; b < beatsPerChord; b += 2) {
            AddNote(out, start + b * beat, 1.3, Frequency(chord.bass), {1.0, 0.35, 0.1}, 0.2, Pluck(0.5),
                    true);
        }
    }
    // A soft shaker on the off-beats.
    std::uint32_t noise = 777;
    const int eighths = static_cast<int>(std::lround(length / (beat / 2)));
    for (int step = 1; step < eighths; step += 2) {
        const auto first = static_cast<std::size_t>(step * beat / 2 * sampleRate);
        float previous = 0.0f;
        for (std::size_t i = 0; i < static_cast<std::size_t>(0.06 * sampleRate) && first + i < out.size();
             ++i) {
            noise = noise * 1664525u + 1013904223u;
            const float white = static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
            const float bright = white - previous; // a touch of high pass
            previous = white;
            const double t = static_cast<double>(i) / sampleRate;
            out[first + i] += static_cast<float>(bright * 0.018 * std::exp(-t / 0.018));
        }
    }
    Normalize(out, 0.5f);
    return out;
}

} // namespace parkhaven
