#include "PluginProcessor.h"

namespace
{
// Cut-offs at or above Nyquist would give the biquads a negative alpha and
// send them to infinity (LPF 20 kHz at 32 kHz, or a rate not yet set).
constexpr float highestW0 = 0.98f * juce::MathConstants<float>::pi;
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
void VelmoraAudioProcessor::processRun (float* samples, int length, int channel) noexcept
{
    float dry[ModulationRun::maxLength];
    float wet[ModulationRun::maxLength];

    startModulationRun (channel, length);

    for (int i = 0; i < length; ++i)
    {
        // A non-finite input would live on in every ring and filter it reaches.
        const float x = std::isfinite (samples[i]) ? samples[i] : 0.0f;
        dry[i] = x;
        wet[i] = preDelay (reduceBitDepth (x), channel);
    }

    switch (reverbAlgorithmFor (runningAlgorithm))
    {
        case ReverbAlgorithm::schroeder: for (int i = 0; i < length; ++i) wet[i] = SchroederReverb (wet[i], channel); break;
        case ReverbAlgorithm::moorer:    for (int i = 0; i < length; ++i) wet[i] = MoorerReverb (wet[i], channel); break;
        case ReverbAlgorithm::fdn:       for (int i = 0; i < length; ++i) wet[i] = FDN (wet[i], channel); break;
        case ReverbAlgorithm::dattorro:  for (int i = 0; i < length; ++i) wet[i] = Dattorro (wet[i], channel); break;
        case ReverbAlgorithm::gardner:   for (int i = 0; i < length; ++i) wet[i] = Gardner (wet[i], channel); break;
    }

    finishModulationRun (channel);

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

float VelmoraAudioProcessor::reduceBitDepth (float x) noexcept
{
    const float bitDepth = valueOf (*bitDepthKnobValue);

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

    const auto samples = static_cast<float> (storedSampleRate * (static_cast<double> (smoothedPreDelay) * 0.001));
    return delay (preDelayLine, channel, x, samples);
}

VelmoraAudioProcessor::BiquadCoefficients
    VelmoraAudioProcessor::BiquadCoefficients::make (float cutoff, int sampleRate, bool highPass) noexcept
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

