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

    // The filters' coefficients follow the rate; a settled smoother would
    // otherwise keep the old ones.
    hpfSettled = lpfSettled = {};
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

    // The pre-delay's smoother moves on every sample until it settles.
    float delays[DelayLines::maxRunLength];

    for (int n = 0; n < length; ++n)
    {
        if (! isSettled (preDelaySettled, knobs.preDelay, smoothedPreDelay))
            smoothedPreDelay = settleTowards (preDelaySettled, knobs.preDelay, smoothedPreDelay,
                                              static_cast<float> (0.001 * static_cast<double> (knobs.preDelay)
                                                                  + 0.999 * static_cast<double> (smoothedPreDelay)));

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

    Channel::BiquadState hpf[] = { channels[firstChannel].hpf, channels[numChannels - 1].hpf };
    Channel::BiquadState lpf[] = { channels[firstChannel].lpf, channels[numChannels - 1].lpf };
    const float mix = knobs.wet / 100.0f;

    if (count == numChannels)
    {
        filterSideBySide (hpf, lpf, wet, length);
    }
    else
    {
        for (int n = 0; n < length; ++n)
        {
            const float highPassed = filterStage (wet[0][n], knobs.hpf, smoothedHpfFrequency, hpfSettled, hpfCoefficients, hpf[0], true);
            wet[0][n] = filterStage (highPassed, knobs.lpf, smoothedLpfFrequency, lpfSettled, lpfCoefficients, lpf[0], false);
        }
    }

    for (int i = 0; i < count; ++i)
    {
        for (int n = 0; n < length; ++n)
            channelData[i][start + n] = (mix * wet[i][n] + (1.0f - mix) * dry[i][n]) * knobs.gain;

        channels[firstChannel + i].hpf = hpf[i];
        channels[firstChannel + i].lpf = lpf[i];
    }
}

bool ProcessingChain::isSettled (const SettledSmoother& settled, float target, float value) noexcept
{
    return target == settled.target && value == settled.value;
}

float ProcessingChain::settleTowards (SettledSmoother& settled, float target, float value, float next) noexcept
{
    if (next == value)
    {
        settled.target = target;
        settled.value = value;
    }

    return next;
}

bool ProcessingChain::outputStageSettled (const KnobValues& knobs) const noexcept
{
    return isSettled (preDelaySettled, knobs.preDelay, smoothedPreDelay)
           && isSettled (hpfSettled, knobs.hpf, smoothedHpfFrequency)
           && isSettled (lpfSettled, knobs.lpf, smoothedLpfFrequency);
}

void ProcessingChain::moveCutoff (float target, float& smoothedCutoff, SettledSmoother& settled,
                                  BiquadCoefficients& coefficients, bool highPass) noexcept
{
    smoothedCutoff = settleTowards (settled, target, smoothedCutoff,
                                    static_cast<float> (0.999 * static_cast<double> (smoothedCutoff)
                                                        + 0.001 * static_cast<double> (target)));

    // The coefficients depend on the smoothed cut-off alone, so a settled
    // smoother keeps the ones made here.
    if (smoothedCutoff != coefficients.cutoff || sampleRate != coefficients.sampleRate)
        coefficients = BiquadCoefficients::make (smoothedCutoff, sampleRate, highPass);
}

forcedinline float ProcessingChain::filterStage (float v, float target, float& smoothedCutoff, SettledSmoother& settled,
                                                 BiquadCoefficients& coefficients, Channel::BiquadState& state,
                                                 bool highPass) noexcept
{
    if (! isSettled (settled, target, smoothedCutoff))
        moveCutoff (target, smoothedCutoff, settled, coefficients, highPass);

    state.x0 = v;
    const auto y = static_cast<float> ((coefficients.b0 * state.x0 + coefficients.b1 * state.x1 + coefficients.b2 * state.x2
                                        - coefficients.a1 * state.y1 - static_cast<double> (coefficients.a2 * state.y2))
                                       * static_cast<double> (coefficients.inverseA0));
    state.y2 = state.y1;
    state.y1 = y;
    state.x2 = state.x1;
    state.x1 = state.x0;
    return y;
}

// Both channels' high-pass and low-pass with settled coefficients, one lane
// each, with the operations and roundings of filterStage (a float product of
// two floats is their double product rounded to float).
void ProcessingChain::filterSideBySide (Channel::BiquadState (&hpf)[2], Channel::BiquadState (&lpf)[2],
                                        float (*samples)[DelayLines::maxRunLength], int length) const noexcept
{
    using Doubles2 = double __attribute__ ((vector_size (16)));
    using Floats2 = float __attribute__ ((vector_size (8)));

    struct Lanes
    {
        Doubles2 x1, x2, y1, y2;
        const BiquadCoefficients& c;

        static Doubles2 toFloat (Doubles2 v) noexcept
        {
            return __builtin_convertvector (__builtin_convertvector (v, Floats2), Doubles2);
        }

        Doubles2 step (Doubles2 x0) noexcept
        {
            const Doubles2 y = toFloat ((c.b0 * x0 + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - toFloat ((double) c.a2 * y2))
                                        * (double) c.inverseA0);
            y2 = y1;
            y1 = y;
            x2 = x1;
            x1 = x0;
            return y;
        }

        void storeInto (Channel::BiquadState (&state)[2], Doubles2 lastInput) const noexcept
        {
            for (int ch = 0; ch < 2; ++ch)
                state[ch] = { static_cast<float> (lastInput[ch]), static_cast<float> (x1[ch]), static_cast<float> (x2[ch]),
                              static_cast<float> (y1[ch]), static_cast<float> (y2[ch]) };
        }
    };

    const auto lanesOf = [] (const Channel::BiquadState (&s)[2], const BiquadCoefficients& c)
    {
        return Lanes { { s[0].x1, s[1].x1 }, { s[0].x2, s[1].x2 }, { s[0].y1, s[1].y1 }, { s[0].y2, s[1].y2 }, c };
    };

    Lanes high = lanesOf (hpf, hpfCoefficients), low = lanesOf (lpf, lpfCoefficients);
    Doubles2 in { hpf[0].x0, hpf[1].x0 }, highPassed { lpf[0].x0, lpf[1].x0 };

    for (int n = 0; n < length; ++n)
    {
        in = Doubles2 { samples[0][n], samples[1][n] };
        highPassed = high.step (in);
        const Doubles2 y = low.step (highPassed);
        samples[0][n] = static_cast<float> (y[0]);
        samples[1][n] = static_cast<float> (y[1]);
    }

    high.storeInto (hpf, in);
    low.storeInto (lpf, highPassed);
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
