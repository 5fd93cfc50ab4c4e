#include "ProcessingChain.h"

#include <juce_core/juce_core.h>

namespace
{
// Cut-offs at or above Nyquist would give the biquads a negative alpha and
// send them to infinity (LPF 20 kHz at 32 kHz, or a rate not yet set).
constexpr float highestW0 = 0.98f * juce::MathConstants<float>::pi;

// Below about 3e-4 (HPF 20 Hz from about 420 kHz on) the coefficients,
// rounded to float, can put a pole on or outside the unit circle, and the
// filter then grows without bound on ordinary input. Every cut-off at rates
// up to 250 kHz lies above this.
constexpr float lowestW0 = 5.0e-4f;

// Fed with input no louder than largestInput, no wet sample of a loop that
// decays comes near this. One that does belongs to a loop that has run away
// (at rates so low that delays are shorter than the modulation's swing): the
// channel then starts afresh.
constexpr float runawayLevel = 1.0e9f;

// True when every sample is below level in magnitude (a NaN is not). Written
// so that it vectorises.
bool allBelow (const float* samples, int length, float level) noexcept
{
    int outside = 0;

    for (int i = 0; i < length; ++i)
        outside |= ! (std::abs (samples[i]) < level);

    return outside == 0;
}

// The deepest modulation swing and the interpolation's neighbours, in samples.
constexpr int swingAndNeighbours = 16 + 3;
} // namespace

ProcessingChain::ProcessingChain()
{
    for (auto& channel : channels)
        channel.lines.allocate (ringCapacityFor (1));
}

// Every ring holds whatever any selection reaches back on any ring at the
// rate: its longest modulated read with the deepest swing, the early
// reflections' farthest tap, the longest pre-delay, the Moorer comb's partner
// 6000 calls back and the plate's output taps. Above 192 kHz the rings stop
// growing at the size that covers 192 kHz; longer delays fold there.
int ProcessingChain::ringCapacityFor (int sampleRate) noexcept
{
    constexpr int largest = 1 << 15;
    double reach = std::max (0.1 * sampleRate, 6000.0) + swingAndNeighbours;

    for (int index = 0; index <= 4; ++index)
    {
        for (int variant = 0; variant < 3; ++variant)
        {
            const auto algorithm = reverbAlgorithmFor (index);
            DelayTables table;
            table.write (algorithm, variant, sampleRate);

            for (int ch = 0; ch < numChannels; ++ch)
            {
                for (const auto& delays : table.delayTimes)
                    reach = std::max (reach, delays[ch] + static_cast<double> (swingAndNeighbours));

                for (const auto& offsets : table.erTapOffsets)
                    reach = std::max (reach, offsets[ch] + 1.0);

                if (algorithm == ReverbAlgorithm::dattorro)
                    for (const int line : { 4, 6, 8, 10 })
                        reach = std::max (reach, DattorroPlate::farthestTap (line, table.delayTimes[line][ch]) + 1.0);
            }
        }
    }

    return std::min (largest, juce::nextPowerOfTwo (static_cast<int> (std::min (reach, (double) largest)) + 1));
}

void ProcessingChain::prepare (int newSampleRate)
{
    sampleRate = newSampleRate;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        channels[ch].lines.allocate (ringCapacityFor (sampleRate));

        for (int line = 0; line < DelayLines::numLines; ++line)
            channels[ch].lines.setLfoIncrement (line, DelayTables::lfoIncrement (line, ch, sampleRate));
    }

    tables.write (reverbAlgorithmFor (algorithm), variant, sampleRate);
}

void ProcessingChain::select (int newAlgorithm, int newVariant) noexcept
{
    algorithm = newAlgorithm;
    variant = newVariant;
    tables.write (reverbAlgorithmFor (algorithm), variant, sampleRate);
}

void ProcessingChain::clearDelayMemory() noexcept
{
    // Every cell, so nothing written before the clear can come back. Write
    // positions and LFO phases carry on.
    for (auto& channel : channels)
        channel.lines.clear();
}

// Forgets all the channel has heard. Write positions, LFO phases and the
// smoothers carry on; what the reverbs work out per run is worked out again.
void ProcessingChain::clearSignalState (int channel) noexcept
{
    auto& c = channels[channel];
    c.lines.clear();
    c.hpf = {};
    c.lpf = {};
    fdn.state[channel] = {};
    plate.state[channel] = {};
    rooms.state[channel] = {};
}

size_t ProcessingChain::delayMemoryBytes() const noexcept
{
    return channels[0].lines.memoryBytes() + channels[1].lines.memoryBytes();
}

//==============================================================================
float ProcessingChain::reverbSample (ReverbAlgorithm which, int channel, float x, const KnobValues& knobs) noexcept
{
    float* const wet[] = { &x };
    runReverb (which, channel, 1, wet, 1, knobs);
    return x;
}

// One run of a reverb on one channel or on both side by side; wet holds each
// channel's input for the run.
void ProcessingChain::runReverb (ReverbAlgorithm which, int firstChannel, int count, float* const* wet, int length,
                                 const KnobValues& knobs) noexcept
{
    DelayLines* const lines[] = { &channels[firstChannel].lines, &channels[numChannels - 1].lines };
    const ReverbRun run { lines, wet, firstChannel, count, length, tables, knobs, variant };

    switch (which)
    {
        case ReverbAlgorithm::schroeder: schroeder.run (run); break;
        case ReverbAlgorithm::moorer:    moorer.run (run); break;
        case ReverbAlgorithm::fdn:       fdn.run (run); break;
        case ReverbAlgorithm::dattorro:  plate.run (run); break;
        case ReverbAlgorithm::gardner:   rooms.run (run); break;
    }
}

inline float ProcessingChain::BiquadState::process (const BiquadCoefficients& c, float x) noexcept
{
    x0 = x;
    const auto y = static_cast<float> ((c.b0 * x0 + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - static_cast<double> (c.a2 * y2))
                                       * static_cast<double> (c.inverseA0));
    y2 = y1;
    y1 = y;
    x2 = x1;
    x1 = x0;
    return y;
}

// The chain runs stage by stage over a run of one channel, or of both side
// by side once the smoothers have settled. Each stage keeps its own state and
// takes its samples in order, so this gives exactly what taking every sample
// through the whole chain would, while the filters' state stays in registers
// and the reverb is chosen once per run.
void ProcessingChain::processRun (float* const* channelData, int firstChannel, int count, int start, int length,
                                  const KnobValues& knobs) noexcept
{
    float dry[numChannels][DelayLines::maxRunLength];
    float wet[numChannels][DelayLines::maxRunLength];
    float* const wets[] = { wet[0], wet[1] };

    for (int i = 0; i < count; ++i)
    {
        for (int n = 0; n < length; ++n)
        {
            // Input that is not finite or far too loud enters as silence: it
            // would overflow the rings and filters it reaches and live on in them.
            const float x = channelData[i][start + n];
            dry[i][n] = std::abs (x) <= largestInput ? x : 0.0f;
            wet[i][n] = reduceBitDepth (dry[i][n], knobs.bitDepth);
        }
    }

    float delays[DelayLines::maxRunLength];

    for (int n = 0; n < length; ++n)
    {
        smooth (smoothedPreDelay, knobs.preDelay);
        delays[n] = preDelaySamplesFor (smoothedPreDelay);
    }

    for (int i = 0; i < count; ++i)
        channels[firstChannel + i].lines.delayUnmodulated (preDelayLine, wet[i], delays, length);

    runReverb (reverbAlgorithmFor (algorithm), firstChannel, count, wets, length, knobs);

    for (int i = 0; i < count; ++i)
    {
        if (! allBelow (wet[i], length, runawayLevel))
        {
            std::fill (wet[i], wet[i] + length, 0.0f);
            clearSignalState (firstChannel + i);
        }
    }

    // The cut-offs move on with every sample until they settle; only then do
    // both channels come side by side, their filters kept in registers.
    auto& c0 = channels[firstChannel];
    auto& c1 = channels[numChannels - 1];

    if (count == numChannels)
    {
        moveCutoffs (knobs);
        const auto high = hpfCoefficients, low = lpfCoefficients;
        auto hpf0 = c0.hpf, lpf0 = c0.lpf, hpf1 = c1.hpf, lpf1 = c1.lpf;

        for (int n = 0; n < length; ++n)
        {
            wet[0][n] = lpf0.process (low, hpf0.process (high, wet[0][n]));
            wet[1][n] = lpf1.process (low, hpf1.process (high, wet[1][n]));
        }

        c0.hpf = hpf0, c0.lpf = lpf0, c1.hpf = hpf1, c1.lpf = lpf1;
    }
    else
    {
        for (int n = 0; n < length; ++n)
        {
            moveCutoffs (knobs);
            wet[0][n] = c0.lpf.process (lpfCoefficients, c0.hpf.process (hpfCoefficients, wet[0][n]));
        }
    }

    const float mix = knobs.wet / 100.0f;

    for (int i = 0; i < count; ++i)
        for (int n = 0; n < length; ++n)
            channelData[i][start + n] = (mix * wet[i][n] + (1.0f - mix) * dry[i][n]) * knobs.gain;
}

// A smoother moves a thousandth of the way to its target per sample (the
// sum in double). One whose next value is its value has settled, and stays
// put until its target moves; it is then left as it is, so that its samples
// do not wait on one another.
float ProcessingChain::smoothingStep (float value, float target) noexcept
{
    return static_cast<float> (0.999 * static_cast<double> (value) + 0.001 * static_cast<double> (target));
}

void ProcessingChain::smooth (float& value, float target) noexcept
{
    if (const float next = smoothingStep (value, target); next != value)
        value = next;
}

bool ProcessingChain::outputStageSettled (const KnobValues& knobs) const noexcept
{
    return smoothingStep (smoothedPreDelay, knobs.preDelay) == smoothedPreDelay
           && smoothingStep (smoothedHpfFrequency, knobs.hpf) == smoothedHpfFrequency
           && smoothingStep (smoothedLpfFrequency, knobs.lpf) == smoothedLpfFrequency;
}

// One sample's step of both cut-offs; the coefficients depend on the
// smoothed cut-off and the rate alone, and are made again only when those
// change.
void ProcessingChain::moveCutoffs (const KnobValues& knobs) noexcept
{
    smooth (smoothedHpfFrequency, knobs.hpf);
    smooth (smoothedLpfFrequency, knobs.lpf);

    if (smoothedHpfFrequency != hpfCoefficients.cutoff || sampleRate != hpfCoefficients.sampleRate)
        hpfCoefficients = BiquadCoefficients::make (smoothedHpfFrequency, sampleRate, true);

    if (smoothedLpfFrequency != lpfCoefficients.cutoff || sampleRate != lpfCoefficients.sampleRate)
        lpfCoefficients = BiquadCoefficients::make (smoothedLpfFrequency, sampleRate, false);
}

float ProcessingChain::reduceBitDepth (float x, float bitDepth) noexcept
{
    if (! (bitDepth < 24.0f))
        return x;

    if (bitDepth != quantiserBitDepth)
    {
        quantiserBitDepth = bitDepth;
        quantiserScale = std::pow (2.0, static_cast<double> (bitDepth - 1.0f));
    }

    // Rounds towards plus infinity, as the quantiser always has.
    const auto scaled = static_cast<float> (static_cast<double> (x) * quantiserScale);
    return static_cast<float> (static_cast<double> (std::ceil (scaled)) / quantiserScale);
}

float ProcessingChain::preDelaySamplesFor (float milliseconds) const noexcept
{
    return static_cast<float> (sampleRate * (static_cast<double> (milliseconds) * 0.001));
}

ProcessingChain::BiquadCoefficients ProcessingChain::BiquadCoefficients::make (float cutoff, int sampleRate, bool highPass) noexcept
{
    BiquadCoefficients c;
    c.cutoff = cutoff;
    c.sampleRate = sampleRate;

    const auto w0 = juce::jlimit (lowestW0, highestW0,
                                  static_cast<float> (static_cast<double> (cutoff) * juce::MathConstants<double>::twoPi
                                                      / static_cast<double> (sampleRate)));
    const double sinW0 = std::sin (static_cast<double> (w0));
    const double cosW0 = std::cos (static_cast<double> (w0));
    const auto alpha = static_cast<float> (2.0 * sinW0);   // Q = 0.25

    c.inverseA0 = 1.0f / (1.0f + alpha);
    c.a1 = -2.0 * cosW0;
    c.a2 = 1.0f - alpha;

    if (highPass)
    {
        c.b0 = c.b2 = (1.0 + cosW0) / 2.0;
        c.b1 = -(1.0 + cosW0);
    }
    else
    {
        c.b0 = c.b2 = (1.0 - cosW0) / 2.0;
        c.b1 = 1.0 - cosW0;
    }

    return c;
}
