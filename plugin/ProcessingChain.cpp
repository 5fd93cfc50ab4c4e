#include "PluginProcessor.h"

#include <algorithm>
#include <cstring>

#if JUCE_USE_SSE_INTRINSICS
 #include <emmintrin.h>
#endif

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
} // namespace

void VelmoraAudioProcessor::applyPendingChanges() noexcept
{
    // The editor stores the selection before it posts the request, so the
    // acquiring exchange sees the selection that goes with it.
    if (tablesRequested.load (std::memory_order_relaxed)
        && tablesRequested.exchange (false, std::memory_order_acquire))
    {
        runningAlgorithm = algorithmIndex.load (std::memory_order_relaxed);
        runningVariant = variantIndex.load (std::memory_order_relaxed);
        writeTablesForRunningSelection();
    }

    if (clearRequested.load (std::memory_order_relaxed)
        && clearRequested.exchange (false, std::memory_order_acquire))
        clearAllRings();
}

void VelmoraAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    applyPendingChanges();

    const int numSamples = buffer.getNumSamples();
    const int numBufferChannels = buffer.getNumChannels();
    const int numInputs = juce::jmin (getTotalNumInputChannels(), numBufferChannels);
    const int numOutputs = juce::jmin (getTotalNumOutputChannels(), numBufferChannels);

    for (int ch = numInputs; ch < numOutputs; ++ch)
        buffer.clear (ch, 0, numSamples);

    // State exists for two channels; any further one is left as it came.
    const int numProcessed = juce::jmin (numInputs, numChannelsWithState);

    // With every smoother settled, both channels go through the chain
    // together; the knobs are read once for the block.
    if (numProcessed == numChannelsWithState)
    {
        const float preDelayTarget = valueOf (*preDelayKnobValue);

        if (outputStageSettled (preDelayTarget, valueOf (*hpfFrequency), valueOf (*lpfFrequency)))
        {
            const float preDelaySamples = preDelaySamplesFor (smoothedPreDelay);

            for (int start = 0; start < numSamples; start += ModulationRun::maxLength)
                processStereoRun (buffer.getWritePointer (0) + start, buffer.getWritePointer (1) + start,
                                  juce::jmin (ModulationRun::maxLength, numSamples - start), preDelaySamples);

            return;
        }
    }

    for (int ch = 0; ch < numProcessed; ++ch)
    {
        float* samples = buffer.getWritePointer (ch);

        for (int start = 0; start < numSamples; start += ModulationRun::maxLength)
            processRun (samples + start, juce::jmin (ModulationRun::maxLength, numSamples - start), ch);
    }
}

bool VelmoraAudioProcessor::isSettled (const SettledSmoother& settled, float target, float value) noexcept
{
    return target == settled.target && value == settled.value;
}

float VelmoraAudioProcessor::settleTowards (SettledSmoother& settled, float target, float value, float next) noexcept
{
    if (next == value)
    {
        settled.target = target;
        settled.value = value;
    }

    return next;
}

void VelmoraAudioProcessor::moveCutoff (float target, float& smoothedCutoff, SettledSmoother& settled,
                                        BiquadCoefficients& coefficients, bool highPass) noexcept
{
    smoothedCutoff = settleTowards (settled, target, smoothedCutoff,
                                    static_cast<float> (0.999 * static_cast<double> (smoothedCutoff)
                                                        + 0.001 * static_cast<double> (target)));

    // The coefficients depend on the smoothed cut-off alone, so a settled
    // smoother keeps the ones made here.
    if (smoothedCutoff != coefficients.cutoff || storedSampleRate != coefficients.sampleRate)
        coefficients = BiquadCoefficients::make (smoothedCutoff, storedSampleRate, highPass);
}

forcedinline float VelmoraAudioProcessor::filterStage (float v, float target,
                                                       float& smoothedCutoff, SettledSmoother& settled,
                                                       BiquadCoefficients& coefficients, BiquadState& state,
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

// The chain runs stage by stage over a run of samples of one channel. Each
// stage keeps its own state and takes its samples in order, so this gives
// exactly what taking every sample through the whole chain would, while the
// filters' state stays in registers and the reverb is chosen once per run.
void VelmoraAudioProcessor::runReverb (const float* samples, float* dry, float* wet, int length, int channel,
                                       std::optional<float> settledPreDelay) noexcept
{
    startModulationRun (channel, length);

    const float bitDepth = valueOf (*bitDepthKnobValue);   // once per run, as the other knobs

    const auto input = [&] (int i)
    {
        // Input that is not finite or far too loud enters as silence: it would
        // overflow the rings and filters it reaches and live on in them.
        const float x = std::abs (samples[i]) <= largestInput ? samples[i] : 0.0f;
        dry[i] = x;
        return reduceBitDepth (x, bitDepth);
    };

    if (! settledPreDelay.has_value())
    {
        for (int i = 0; i < length; ++i)
            wet[i] = preDelay (input (i), channel);
    }
    else if ((modulationRuns[channel].linesReadAhead & (1u << preDelayLine)) != 0
             && *settledPreDelay == modulationRuns[channel].readDelay[preDelayLine])
    {
        ReadAheadLines lines (*this, channel);

        for (int i = 0; i < length; ++i)
        {
            lines.startSample (i);
            wet[i] = lines.delay (preDelayLine, input (i), *settledPreDelay);
        }

        lines.finishRun (1u << preDelayLine);
    }
    else
    {
        for (int i = 0; i < length; ++i)
            wet[i] = delay (preDelayLine, channel, input (i), *settledPreDelay);
    }

    switch (reverbAlgorithmFor (runningAlgorithm))
    {
        case ReverbAlgorithm::schroeder: runSchroeder (wet, length, channel); break;
        case ReverbAlgorithm::moorer:    runMoorer (wet, length, channel); break;
        case ReverbAlgorithm::fdn:       runFdn (wet, length, channel); break;
        case ReverbAlgorithm::dattorro:  runDattorro (wet, length, channel); break;
        case ReverbAlgorithm::gardner:   runGardner (wet, length, channel); break;
    }

    finishModulationRun (channel);
    rememberLinesOfRun (channel);

    if (! allBelow (wet, length, runawayLevel))
    {
        std::fill (wet, wet + length, 0.0f);
        clearSignalState (channel);
    }
}

// Forgets all the channel has heard. Write positions, LFO phases and the
// smoothers carry on.
void VelmoraAudioProcessor::clearSignalState (int channel) noexcept
{
    std::memset (delayBuffers[channel].rings, 0, sizeof (delayBuffers[channel].rings));

    const auto clearColumn = [channel] (auto& table)
    {
        for (auto& row : table)
            row[channel] = 0.0f;
    };

    clearColumn (fdnLineOutputs);
    clearColumn (fdnFeedback);
    clearColumn (dattorroState);
    clearColumn (gardnerFilterState);
    clearColumn (hpfState);
    clearColumn (lpfState);
}

void VelmoraAudioProcessor::processRun (float* samples, int length, int channel) noexcept
{
    float dry[ModulationRun::maxLength];
    float wet[ModulationRun::maxLength];

    runReverb (samples, dry, wet, length, channel, std::nullopt);

    auto hpf = BiquadState::from (hpfState, channel);
    auto lpf = BiquadState::from (lpfState, channel);

    float filtered = 0.0f;

    // The knobs are read once per run: no host write inside one could be
    // placed deterministically anyway.
    const float hpfTarget = valueOf (*hpfFrequency);
    const float lpfTarget = valueOf (*lpfFrequency);
    const float mix = valueOf (*wetKnobValue) / 100.0f;
    const float gain = valueOf (*overallGainKnob);

    for (int i = 0; i < length; ++i)
    {
        const float highPassed = filterStage (wet[i], hpfTarget, smoothedHpfFrequency, hpfSettled, hpfCoefficients, hpf, true);
        filtered = filterStage (highPassed, lpfTarget, smoothedLpfFrequency, lpfSettled, lpfCoefficients, lpf, false);
        samples[i] = (mix * filtered + (1.0f - mix) * dry[i]) * gain;
    }

    hpf.storeInto (hpfState, channel);
    lpf.storeInto (lpfState, channel);
    drySample = dry[length - 1];
    currentSample = filtered;
}

bool VelmoraAudioProcessor::outputStageSettled (float preDelayTarget, float hpfTarget, float lpfTarget) const noexcept
{
    return isSettled (preDelaySettled, preDelayTarget, smoothedPreDelay)
           && isSettled (hpfSettled, hpfTarget, smoothedHpfFrequency)
           && isSettled (lpfSettled, lpfTarget, smoothedLpfFrequency);
}

// Settled smoothers no longer move, so channel 1 meets the same pre-delay
// and coefficients as channel 0 and the order of the channels no longer
// matters: the two channels' filters run side by side, one lane each, with
// the operations and roundings filterStage uses.
void VelmoraAudioProcessor::processStereoRun (float* left, float* right, int length, float preDelaySamples) noexcept
{
    float dry[numChannelsWithState][ModulationRun::maxLength];
    float wet[numChannelsWithState][ModulationRun::maxLength];
    float* const samples[numChannelsWithState] = { left, right };

    for (int ch = 0; ch < numChannelsWithState; ++ch)
        runReverb (samples[ch], dry[ch], wet[ch], length, ch, preDelaySamples);

    const float mix = valueOf (*wetKnobValue) / 100.0f;
    const float gain = valueOf (*overallGainKnob);

    BiquadState hpf[] = { BiquadState::from (hpfState, 0), BiquadState::from (hpfState, 1) };
    BiquadState lpf[] = { BiquadState::from (lpfState, 0), BiquadState::from (lpfState, 1) };

   #if JUCE_USE_SSE_INTRINSICS
    struct Lanes
    {
        __m128d b0, b1, b2, a1, inverseA0;
        __m128 a2;
        __m128d x1, x2;   // the inputs, exact as doubles
        __m128 y1, y2;

        Lanes (const BiquadCoefficients& c, const BiquadState (&s)[2]) noexcept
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

        void storeInto (BiquadState (&s)[2], __m128 lastInput) const noexcept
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
    for (int ch = 0; ch < numChannelsWithState; ++ch)
        for (int i = 0; i < length; ++i)
        {
            const float highPassed = filterStage (wet[ch][i], hpfSettled.target, smoothedHpfFrequency, hpfSettled,
                                                  hpfCoefficients, hpf[ch], true);
            const float filtered = filterStage (highPassed, lpfSettled.target, smoothedLpfFrequency, lpfSettled,
                                                lpfCoefficients, lpf[ch], false);
            samples[ch][i] = (mix * filtered + (1.0f - mix) * dry[ch][i]) * gain;
        }
   #endif

    for (int ch = 0; ch < numChannelsWithState; ++ch)
    {
        hpf[ch].storeInto (hpfState, ch);
        lpf[ch].storeInto (lpfState, ch);
    }

    drySample = dry[1][length - 1];
    currentSample = lpf[1].y1;
}

float VelmoraAudioProcessor::reduceBitDepth (float x, float bitDepth) noexcept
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

float VelmoraAudioProcessor::preDelay (float x, int channel) noexcept
{
    const float target = valueOf (*preDelayKnobValue);

    if (! isSettled (preDelaySettled, target, smoothedPreDelay))
        smoothedPreDelay = settleTowards (preDelaySettled, target, smoothedPreDelay,
                                          static_cast<float> (0.001 * static_cast<double> (target)
                                                              + 0.999 * static_cast<double> (smoothedPreDelay)));

    return delay (preDelayLine, channel, x, preDelaySamplesFor (smoothedPreDelay));
}

float VelmoraAudioProcessor::preDelaySamplesFor (float milliseconds) const noexcept
{
    return static_cast<float> (storedSampleRate * (static_cast<double> (milliseconds) * 0.001));
}

VelmoraAudioProcessor::BiquadCoefficients
    VelmoraAudioProcessor::BiquadCoefficients::make (float cutoff, int sampleRate, bool highPass) noexcept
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

