#pragma once

#include "EngineTestSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// Helpers shared by the tests of the network, the plate and the rooms.
namespace AlgorithmTest
{
using Processor = VelmoraAudioProcessor;
using namespace EngineTest;

constexpr double allRates[] = { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };

// A prepared processor running one algorithm and variant, with the smallest
// modulation depth, so that echoes land within a sample of their delays.
inline std::unique_ptr<Processor> running (int algorithm, int variant, double rate = 48000.0)
{
    auto processor = makeProcessor (rate);
    select (*processor, algorithm, variant);
    setValue (processor->modulationAmp, 0.1f);
    return processor;
}

// The selected reverb's own per-sample function, without the chain around it.
inline float wetSample (Processor& processor, float x, int channel)
{
    switch (reverbAlgorithmFor (processor.algorithmIndex))
    {
        case ReverbAlgorithm::fdn:      return processor.FDN (x, channel);
        case ReverbAlgorithm::dattorro: return processor.Dattorro (x, channel);
        case ReverbAlgorithm::gardner:  return processor.Gardner (x, channel);
        case ReverbAlgorithm::schroeder:
        case ReverbAlgorithm::moorer:   break;
    }

    ADD_FAILURE() << "not one of the network, the plate or the rooms";
    return 0.0f;
}

inline std::vector<float> impulseResponse (Processor& processor, int channel, int length)
{
    std::vector<float> out;

    for (int t = 0; t < length; ++t)
        out.push_back (wetSample (processor, t == 0 ? 1.0f : 0.0f, channel));

    return out;
}

inline int firstAbove (const std::vector<float>& samples, float threshold)
{
    for (size_t i = 0; i < samples.size(); ++i)
        if (std::abs (samples[i]) > threshold)
            return static_cast<int> (i);

    return -1;
}

// The whole chain fed with a quarter of a second of noise at full modulation depth,
// then left to ring out in silence; the energy of each quarter of the silence.
struct Tail
{
    bool finite = true;
    float peak = 0.0f;
    std::vector<double> silentQuarterEnergies;
};

inline Tail noiseThenSilence (Processor& processor, double rate, double silenceSeconds)
{
    setValue (processor.modulationAmp, 16.0f);

    const int noiseLength = static_cast<int> (rate * 0.25);
    const int quarterLength = static_cast<int> (rate * silenceSeconds) / 4;

    auto input = noise (2, noiseLength + 4 * quarterLength);
    input.clear (noiseLength, 4 * quarterLength);
    const auto output = process (processor, input);

    Tail tail;
    tail.silentQuarterEnergies.assign (4, 0.0);

    for (int ch = 0; ch < 2; ++ch)
    {
        for (int i = 0; i < output.getNumSamples(); ++i)
        {
            const float y = output.getSample (ch, i);
            tail.finite = tail.finite && std::isfinite (y);
            tail.peak = std::max (tail.peak, std::abs (y));

            if (i >= noiseLength)
                tail.silentQuarterEnergies[(size_t) ((i - noiseLength) / quarterLength)] += (double) y * y;
        }
    }

    return tail;
}

// Finite, bounded and not growing once the input stops, at every rate.
inline void expectBoundedTailsAtEveryRate (int algorithm, float time)
{
    for (const double rate : allRates)
    {
        for (int variant = 0; variant < 3; ++variant)
        {
            auto processor = makeProcessor (rate);
            select (*processor, algorithm, variant);
            setValue (processor->reverbTimeKnob, time);

            const auto tail = noiseThenSilence (*processor, rate, 0.5);
            const auto& energy = tail.silentQuarterEnergies;

            EXPECT_TRUE (tail.finite && tail.peak < 2.0f && energy.back() < energy.front())
                << "algorithm " << algorithm << " variant " << variant << " time " << time << " at " << rate
                << ": peak " << tail.peak << ", tail energy from " << energy.front() << " to " << energy.back();
        }
    }
}

// With Time below 1 every variant's tail loses energy from quarter to quarter.
inline void expectDecayingTails (int algorithm)
{
    for (int variant = 0; variant < 3; ++variant)
    {
        auto processor = makeProcessor (48000.0);
        select (*processor, algorithm, variant);
        setValue (processor->reverbTimeKnob, 0.5f);

        const auto energy = noiseThenSilence (*processor, 48000.0, 0.5).silentQuarterEnergies;

        for (size_t quarter = 1; quarter < energy.size(); ++quarter)
            EXPECT_LT (energy[quarter], energy[quarter - 1]) << "variant " << variant << " quarter " << quarter;

        EXPECT_LT (energy.back(), 0.3 * energy.front()) << "variant " << variant;
    }
}

// After the state has overflowed (simulated by filling every ring with inf),
// a switch to another algorithm and back must leave nothing non-finite behind.
inline void expectOverflowDoesNotOutliveASwitch (int algorithm, int variant)
{
    auto processor = makeProcessor (48000.0);
    select (*processor, algorithm, variant);
    process (*processor, noise (2, 4096));

    fillEveryRing (*processor, std::numeric_limits<float>::infinity());

    process (*processor, noise (2, 512));

    select (*processor, algorithm == 0 ? 1 : 0, 0);
    EXPECT_TRUE (allFiniteAndBelow (process (*processor, noise (2, 2048)), 4.0f))
        << "the next algorithm inherited the overflow of algorithm " << algorithm << " variant " << variant;

    select (*processor, algorithm, variant);
    EXPECT_TRUE (allFiniteAndBelow (process (*processor, noise (2, 8192)), 4.0f))
        << "algorithm " << algorithm << " variant " << variant << " kept its overflow across the switch";
}
} // namespace AlgorithmTest
