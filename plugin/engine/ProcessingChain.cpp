#include "ProcessingChain.h"

#include <juce_core/juce_core.h>

#if JUCE_USE_SSE_INTRINSICS
 #include <emmintrin.h>
#endif

namespace
{
// Cut-offs at or above Nyquist would give the biquads a negative alpha and
// send them to infinity (LPF 20 kHz at 32 kHz, or a rate not yet set).
constexpr float highestW0 = 0.98f * juce::MathConstants<float>::pi;

// The deepest modulation swing and the interpolation's neighbours, in samples.
constexpr int swingAndNeighbours = 16 + 3;
} // namespace

ProcessingChain::ProcessingChain()
{
    const auto capacities = capacitiesFor (1);

    for (auto& channel : channels)
        channel.lines.allocate (capacities);
}

// Every ring holds whatever any selection reaches back on it at the rate:
// its longest modulated read with the deepest swing, the early reflections'
// farthest tap, the longest pre-delay, the Moorer comb's partner 6000 calls
// back and the plate's output taps. Above 192 kHz the rings stop growing at
// the size that covers 192 kHz; longer delays fold there.
DelayLines::Capacities ProcessingChain::capacitiesFor (int sampleRate) noexcept
{
    constexpr int largest = 1 << 15;
    std::array<double, DelayLines::numLines> reach {};

    const auto atLeast = [&] (int line, double samples) { reach[(size_t) line] = std::max (reach[(size_t) line], samples); };

    for (int index = 0; index <= 4; ++index)
    {
        for (int variant = 0; variant < 3; ++variant)
        {
            const auto algorithm = reverbAlgorithmFor (index);
            DelayTables table;
            table.write (algorithm, variant, sampleRate);
            const auto wiring = DelayTables::wiringOf (algorithm, variant);

            for (int ch = 0; ch < numChannels; ++ch)
            {
                for (int i = 0; i < wiring.numReads; ++i)
                    atLeast (wiring.reads[i].ring, table.delayTimes[wiring.reads[i].delayOf][ch] + swingAndNeighbours);

                for (int tap = 0; tap < DelayTables::numEarlyReflectionTaps; ++tap)
                    atLeast (Moorer::earlyReflectionsLine, table.erTapOffsets[tap][ch] + 1);

                for (const int line : { 4, 6, 8, 10 })
                    atLeast (line, DattorroPlate::farthestTap (line, table.delayTimes[line][ch]) + 1);
            }
        }
    }

    for (int line = 1; line <= 6; ++line)
        atLeast (line, 6000 + 1);

    atLeast (preDelayLine, 0.1 * sampleRate + swingAndNeighbours);

    DelayLines::Capacities capacities {};

    for (size_t line = 0; line < capacities.size(); ++line)
        capacities[line] = std::min (largest, juce::nextPowerOfTwo (static_cast<int> (std::min (reach[line], (double) largest)) + 1));

    return capacities;
}

void ProcessingChain::prepare (int newSampleRate)
{
    sampleRate = newSampleRate;

    const auto capacities = capacitiesFor (sampleRate);

    for (int ch = 0; ch < numChannels; ++ch)
    {
        channels[ch].lines.allocate (capacities);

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

size_t ProcessingChain::delayMemoryBytes() const noexcept
{
    return channels[0].lines.memoryBytes() + channels[1].lines.memoryBytes();
}

//==============================================================================
// One run of a reverb on one channel, or on both side by side: its reads (and
// the pre-delay's, which comes first) worked out, then its samples. wet holds
// each channel's input for the run.
template <typename Reverb>
void ProcessingChain::runAlgorithm (Reverb Channel::* reverb, ReverbAlgorithm which, int firstChannel, int count,
                                    float* const* wet, int length, const KnobValues& knobs,
                                    const DelayLines::Read* preDelays) noexcept
{
    const auto wiring = DelayTables::wiringOf (which, variant);

    for (int i = 0; i < count; ++i)
    {
        const int channel = firstChannel + i;
        auto& lines = channels[channel].lines;
        DelayLines::Read reads[DelayLines::numLines];
        int numReads = 0;

        for (int r = 0; r < wiring.numReads; ++r)
            reads[numReads++] = { wiring.reads[r].ring, tables.delayTimes[wiring.reads[r].delayOf][channel] };

        if (preDelays != nullptr)
            reads[numReads++] = preDelays[i];

        lines.startRun (reads, numReads, knobs.modulation, length);

        if (preDelays != nullptr)
        {
            for (int n = 0; n < length; ++n)
            {
                lines.startSample (n);
                wet[i][n] = lines.delay (preDelayLine, wet[i][n]);
            }
        }

        (channels[channel].*reverb).startRun (lines, ReverbRun { tables, knobs, variant, channel, wet[i], length });
    }

    // The two channels share nothing, so taking their samples in turn lets
    // their chains of operations overlap.
    if (count == numChannels)
        Reverb::runSideBySide (channels[0].*reverb, channels[0].lines, wet[0], channels[1].*reverb, channels[1].lines,
                               wet[1], length);
    else
        (channels[firstChannel].*reverb).run (channels[firstChannel].lines, wet[0], length);

    for (int i = 0; i < count; ++i)
        channels[firstChannel + i].lines.finishRun();
}

float ProcessingChain::reverbSample (ReverbAlgorithm which, int channel, float x, const KnobValues& knobs) noexcept
{
    float* const wet[] = { &x };
    runReverbOf (which, channel, 1, wet, 1, knobs, nullptr);
    return x;
}

// Sanitises a run's input and reduces its bit depth: dry and wet samples.
void ProcessingChain::takeInput (const float* samples, float* dry, float* wet, int length, const KnobValues& knobs) noexcept
{
    for (int i = 0; i < length; ++i)
    {
        // A non-finite input would live on in every ring and filter it reaches.
        const float x = std::isfinite (samples[i]) ? samples[i] : 0.0f;
        dry[i] = x;
        wet[i] = reduceBitDepth (x, knobs.bitDepth);
    }
}

// The chain runs stage by stage over a run of samples of one channel. Each
// stage keeps its own state and takes its samples in order, so this gives
// exactly what taking every sample through the whole chain would, while the
// filters' state stays in registers and the reverb is chosen once per run.
void ProcessingChain::runReverb (const float* samples, float* dry, float* wet, int length, int channel,
                                 const KnobValues& knobs) noexcept
{
    takeInput (samples, dry, wet, length, knobs);

    // The pre-delay's smoother moves on every sample until it settles.
    float delays[DelayLines::maxRunLength];
    DelayLines::Read preDelay { preDelayLine, preDelaySamplesFor (smoothedPreDelay) };

    if (! isSettled (preDelaySettled, knobs.preDelay, smoothedPreDelay))
    {
        for (int i = 0; i < length; ++i)
        {
            if (! isSettled (preDelaySettled, knobs.preDelay, smoothedPreDelay))
                smoothedPreDelay = settleTowards (preDelaySettled, knobs.preDelay, smoothedPreDelay,
                                                  static_cast<float> (0.001 * static_cast<double> (knobs.preDelay)
                                                                      + 0.999 * static_cast<double> (smoothedPreDelay)));

            delays[i] = preDelaySamplesFor (smoothedPreDelay);
        }

        preDelay.delay = delays[0];
        preDelay.delayPerSample = delays;
    }

    float* const wets[] = { wet };
    runReverbOf (reverbAlgorithmFor (algorithm), channel, 1, wets, length, knobs, &preDelay);
}

void ProcessingChain::runReverbOf (ReverbAlgorithm which, int firstChannel, int count, float* const* wet, int length,
                                   const KnobValues& knobs, const DelayLines::Read* preDelays) noexcept
{
    switch (which)
    {
        case ReverbAlgorithm::schroeder: runAlgorithm (&Channel::schroeder, which, firstChannel, count, wet, length, knobs, preDelays); break;
        case ReverbAlgorithm::moorer:    runAlgorithm (&Channel::moorer, which, firstChannel, count, wet, length, knobs, preDelays); break;
        case ReverbAlgorithm::fdn:       runAlgorithm (&Channel::fdn, which, firstChannel, count, wet, length, knobs, preDelays); break;
        case ReverbAlgorithm::dattorro:  runAlgorithm (&Channel::plate, which, firstChannel, count, wet, length, knobs, preDelays); break;
        case ReverbAlgorithm::gardner:   runAlgorithm (&Channel::rooms, which, firstChannel, count, wet, length, knobs, preDelays); break;
    }
}

void ProcessingChain::processRun (float* samples, int length, int channel, const KnobValues& knobs) noexcept
{
    float dry[DelayLines::maxRunLength];
    float wet[DelayLines::maxRunLength];

    runReverb (samples, dry, wet, length, channel, knobs);

    auto& c = channels[channel];
    auto hpf = c.hpf;
    auto lpf = c.lpf;
    const float mix = knobs.wet / 100.0f;

    for (int i = 0; i < length; ++i)
    {
        const float highPassed = filterStage (wet[i], knobs.hpf, smoothedHpfFrequency, hpfSettled, hpfCoefficients, hpf, true);
        const float filtered = filterStage (highPassed, knobs.lpf, smoothedLpfFrequency, lpfSettled, lpfCoefficients, lpf, false);
        samples[i] = (mix * filtered + (1.0f - mix) * dry[i]) * knobs.gain;
    }

    c.hpf = hpf;
    c.lpf = lpf;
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

// Settled smoothers no longer move, so channel 1 meets the same pre-delay
// and coefficients as channel 0 and the order of the channels no longer
// matters: the two channels' filters run side by side, one lane each, with
// the operations and roundings filterStage uses.
void ProcessingChain::processStereoRun (float* left, float* right, int length, const KnobValues& knobs) noexcept
{
    float dry[numChannels][DelayLines::maxRunLength];
    float wet[numChannels][DelayLines::maxRunLength];
    float* const samples[numChannels] = { left, right };

    // The pre-delay has settled: one delay for the run.
    const DelayLines::Read preDelays[] = { { preDelayLine, preDelaySamplesFor (smoothedPreDelay) },
                                           { preDelayLine, preDelaySamplesFor (smoothedPreDelay) } };
    float* const wets[] = { wet[0], wet[1] };

    for (int ch = 0; ch < numChannels; ++ch)
        takeInput (samples[ch], dry[ch], wet[ch], length, knobs);

    runReverbOf (reverbAlgorithmFor (algorithm), 0, numChannels, wets, length, knobs, preDelays);

    const float mix = knobs.wet / 100.0f;
    const float gain = knobs.gain;

    Channel::BiquadState hpf[] = { channels[0].hpf, channels[1].hpf };
    Channel::BiquadState lpf[] = { channels[0].lpf, channels[1].lpf };

   #if JUCE_USE_SSE_INTRINSICS
    struct Lanes
    {
        __m128d b0, b1, b2, a1, inverseA0;
        __m128 a2;
        __m128d x1, x2;   // the inputs, exact as doubles
        __m128 y1, y2;

        Lanes (const BiquadCoefficients& c, const Channel::BiquadState (&s)[2]) noexcept
            : b0 (_mm_set1_pd (c.b0)), b1 (_mm_set1_pd (c.b1)), b2 (_mm_set1_pd (c.b2)), a1 (_mm_set1_pd (c.a1)),
              inverseA0 (_mm_set1_pd (static_cast<double> (c.inverseA0))), a2 (_mm_set1_ps (c.a2)),
              x1 (_mm_set_pd (s[1].x1, s[0].x1)), x2 (_mm_set_pd (s[1].x2, s[0].x2)),
              y1 (_mm_set_ps (0.0f, 0.0f, s[1].y1, s[0].y1)), y2 (_mm_set_ps (0.0f, 0.0f, s[1].y2, s[0].y2))
        {
        }

        __m128 step (__m128 v) noexcept
        {
            const __m128d x0 = _mm_cvtps_pd (v);
            __m128d sum = _mm_add_pd (_mm_add_pd (_mm_mul_pd (b0, x0), _mm_mul_pd (b1, x1)), _mm_mul_pd (b2, x2));
            sum = _mm_sub_pd (sum, _mm_mul_pd (a1, _mm_cvtps_pd (y1)));
            sum = _mm_sub_pd (sum, _mm_cvtps_pd (_mm_mul_ps (a2, y2)));
            const __m128 y = _mm_cvtpd_ps (_mm_mul_pd (sum, inverseA0));
            y2 = y1;
            y1 = y;
            x2 = x1;
            x1 = x0;
            return y;
        }

        void storeInto (Channel::BiquadState (&s)[2], __m128 lastInput) const noexcept
        {
            alignas (16) float v[4], ys1[4], ys2[4];
            alignas (16) double xs1[2], xs2[2];
            _mm_store_ps (v, lastInput);
            _mm_store_ps (ys1, y1);
            _mm_store_ps (ys2, y2);
            _mm_store_pd (xs1, x1);
            _mm_store_pd (xs2, x2);

            for (int ch = 0; ch < 2; ++ch)
            {
                s[ch].x0 = v[ch];
                s[ch].x1 = static_cast<float> (xs1[ch]);
                s[ch].x2 = static_cast<float> (xs2[ch]);
                s[ch].y1 = ys1[ch];
                s[ch].y2 = ys2[ch];
            }
        }
    };

    Lanes hpfLanes (hpfCoefficients, hpf), lpfLanes (lpfCoefficients, lpf);
    const __m128 wetShare = _mm_set1_ps (mix), dryShare = _mm_set1_ps (1.0f - mix), gainLanes = _mm_set1_ps (gain);
    __m128 lastWet = _mm_set_ps (0.0f, 0.0f, hpf[1].x0, hpf[0].x0);
    __m128 highPassed = _mm_set_ps (0.0f, 0.0f, lpf[1].x0, lpf[0].x0);
    alignas (16) float out[4];

    for (int i = 0; i < length; ++i)
    {
        lastWet = _mm_set_ps (0.0f, 0.0f, wet[1][i], wet[0][i]);
        highPassed = hpfLanes.step (lastWet);
        const __m128 filtered = lpfLanes.step (highPassed);
        const __m128 dryLanes = _mm_set_ps (0.0f, 0.0f, dry[1][i], dry[0][i]);
        _mm_store_ps (out, _mm_mul_ps (_mm_add_ps (_mm_mul_ps (wetShare, filtered), _mm_mul_ps (dryShare, dryLanes)),
                                       gainLanes));
        left[i] = out[0];
        right[i] = out[1];
    }

    hpfLanes.storeInto (hpf, lastWet);
    lpfLanes.storeInto (lpf, highPassed);
   #else
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < length; ++i)
        {
            const float highPassed = filterStage (wet[ch][i], knobs.hpf, smoothedHpfFrequency, hpfSettled,
                                                  hpfCoefficients, hpf[ch], true);
            const float filtered = filterStage (highPassed, knobs.lpf, smoothedLpfFrequency, lpfSettled,
                                                lpfCoefficients, lpf[ch], false);
            samples[ch][i] = (mix * filtered + (1.0f - mix) * dry[ch][i]) * gain;
        }
   #endif

    for (int ch = 0; ch < numChannels; ++ch)
    {
        channels[ch].hpf = hpf[ch];
        channels[ch].lpf = lpf[ch];
    }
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

    const auto w0 = juce::jmin (static_cast<float> (static_cast<double> (cutoff) * juce::MathConstants<double>::twoPi
                                                    / static_cast<double> (sampleRate)),
                                highestW0);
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
