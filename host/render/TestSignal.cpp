/*
 * Builds the test signal in memory. It clears a four-second stereo buffer at the rate asked, has
 * AddHit mix each of the four hits into it and AddChord mix the chord over them, and returns the
 * buffer as a ClipSource. Every sound is added, not written, so those that overlap sum.
 */
#include "TestSignal.h"

#include <cmath>

namespace
{
constexpr double lengthSeconds = 4.0;
constexpr double twoPi = 6.283185307179586;

struct Hit
{
    double time;  // seconds
    double pan;   // 0 left .. 1 right
    double pitch; // hertz of the thump
};

const Hit hits[] = { { 0.0, 0.5, 80.0 }, { 0.5, 0.2, 80.0 }, { 1.0, 0.8, 120.0 }, { 1.25, 0.5, 60.0 } };

constexpr double chordStart = 1.75, chordLength = 1.5;
const double chordPitches[] = { 220.0, 261.63, 329.63, 440.0 }; // A minor

void AddHit (juce::AudioBuffer<float>& buffer, double sampleRate, const Hit& hit, juce::Random& random)
{
    const int start = int (hit.time * sampleRate);
    const int length = int (0.3 * sampleRate);
    // Equal-power panning over a quarter turn: a pan of 0 gives gains of 1 and 0, and 0.5 gives
    // about 0.707 to each channel.
    const double gains[] = { std::cos (hit.pan * twoPi / 4), std::sin (hit.pan * twoPi / 4) };

    // Each hit lasts 0.3 s and is cut at the buffer's end; the last, at 1.25 s, ends at 1.55 s,
    // well inside.
    for (int i = 0; i < length && start + i < buffer.getNumSamples(); ++i)
    {
        const double t = i / sampleRate;
        // The thump decays with a time constant of 60 ms and the noise burst much faster, 12 ms,
        // so the burst marks the attack.
        const double thump = std::sin (twoPi * hit.pitch * t) * std::exp (-t / 0.06);
        const double burst = (random.nextDouble() * 2.0 - 1.0) * std::exp (-t / 0.012);
        const double sample = 0.35 * thump + 0.3 * burst;
        for (int channel = 0; channel < 2; ++channel)
            buffer.addSample (channel, start + i, float (gains[channel] * sample));
    }
}

void AddChord (juce::AudioBuffer<float>& buffer, double sampleRate)
{
    const int start = int (chordStart * sampleRate);
    const int length = int (chordLength * sampleRate);
    const double attack = 0.02, release = 0.3;

    for (int i = 0; i < length && start + i < buffer.getNumSamples(); ++i)
    {
        const double t = i / sampleRate;
        // A 20 ms ramp up and a 300 ms ramp down around a hold at 1: at t = 0.01 s the envelope is
        // 0.5, and at 1.35 s, 0.15 s before the chord ends, it is 0.5 again.
        const double envelope = std::min ({ 1.0, t / attack, (chordLength - t) / release });
        for (size_t note = 0; note < std::size (chordPitches); ++note)
        {
            const double tone = std::sin (twoPi * chordPitches[note] * t) * envelope * 0.08;
            // Lower notes lean left, higher ones right.
            buffer.addSample (0, start + i, float (tone * (1.0 - 0.15 * double (note))));
            buffer.addSample (1, start + i, float (tone * (0.55 + 0.15 * double (note))));
        }
    }
}
} // namespace

ClipSource TestSignal (double sampleRate)
{
    juce::AudioBuffer<float> samples (2, int (lengthSeconds * sampleRate));
    samples.clear();

    // The noise is drawn hit by hit in order from one seeded generator, so every call gives the
    // same samples at a given rate.
    juce::Random random (2024); // the same signal every time
    for (const auto& hit : hits)
        AddHit (samples, sampleRate, hit, random);
    AddChord (samples, sampleRate);
    return { std::move (samples), sampleRate };
}
