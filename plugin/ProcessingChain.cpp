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

        for (int i = 0; i < numSamples; ++i)
            samples[i] = processSample (samples[i], ch);
    }
}

float VelmoraAudioProcessor::processSample (float x, int channel) noexcept
{
    // A non-finite input would live on in every ring and filter it reaches.
    drySample = currentSample = std::isfinite (x) ? x : 0.0f;

    const float bitDepth = valueOf (*bitDepthKnobValue);

    if (bitDepth < 24.0f)
    {
        if (bitDepth != quantiserBitDepth)
        {
            quantiserBitDepth = bitDepth;
            quantiserScale = std::pow (2.0, static_cast<double> (bitDepth - 1.0f));
        }

        // Rounds towards plus infinity, as the quantiser always has.
        const auto scaled = static_cast<float> (static_cast<double> (currentSample) * quantiserScale);
        currentSample = static_cast<float> (static_cast<double> (std::ceil (scaled)) / quantiserScale);
    }

    smoothedPreDelay = static_cast<float> (0.001 * static_cast<double> (valueOf (*preDelayKnobValue))
                                           + 0.999 * static_cast<double> (smoothedPreDelay));
    const auto preDelaySamples = static_cast<float> (storedSampleRate * (static_cast<double> (smoothedPreDelay) * 0.001));
    currentSample = delay (preDelayLine, channel, currentSample, preDelaySamples);

    switch (reverbAlgorithmFor (runningAlgorithm))
    {
        case ReverbAlgorithm::schroeder: currentSample = SchroederReverb (currentSample, channel); break;
        case ReverbAlgorithm::moorer:    currentSample = MoorerReverb (currentSample, channel); break;
        case ReverbAlgorithm::fdn:       currentSample = FDN (currentSample, channel); break;
        case ReverbAlgorithm::dattorro:  currentSample = Dattorro (currentSample, channel); break;
        case ReverbAlgorithm::gardner:   currentSample = Gardner (currentSample, channel); break;
    }

    currentSample = filterStage (currentSample, channel, *hpfFrequency, smoothedHpfFrequency, hpfCoefficients, hpfState, true);
    currentSample = filterStage (currentSample, channel, *lpfFrequency, smoothedLpfFrequency, lpfCoefficients, lpfState, false);

    const float wet = valueOf (*wetKnobValue) / 100.0f;
    return (wet * currentSample + (1.0f - wet) * drySample) * valueOf (*overallGainKnob);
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

float VelmoraAudioProcessor::filterStage (float v, int channel, const juce::AudioParameterFloat& cutoffParameter,
                                          float& smoothedCutoff, BiquadCoefficients& coefficients,
                                          float (&state)[5][numChannelsWithState], bool highPass) noexcept
{
    smoothedCutoff = static_cast<float> (0.999 * static_cast<double> (smoothedCutoff)
                                         + 0.001 * static_cast<double> (valueOf (cutoffParameter)));

    // The coefficients depend on the smoothed cut-off alone, which stops
    // moving once it has reached the knob's value.
    if (smoothedCutoff != coefficients.cutoff || storedSampleRate != coefficients.sampleRate)
        coefficients = BiquadCoefficients::make (smoothedCutoff, storedSampleRate, highPass);

    float& x0 = state[0][channel];
    float& x1 = state[1][channel];
    float& x2 = state[2][channel];
    float& y1 = state[3][channel];
    float& y2 = state[4][channel];

    x0 = v;
    const auto y = static_cast<float> ((coefficients.b0 * x0 + coefficients.b1 * x1 + coefficients.b2 * x2
                                        - coefficients.a1 * y1 - static_cast<double> (coefficients.a2 * y2))
                                       * static_cast<double> (coefficients.inverseA0));
    y2 = y1;
    y1 = y;
    x2 = x1;
    x1 = x0;
    return y;
}
