#include "PluginProcessor.h"
#include "PluginEditor.h"

#include <limits>

namespace
{
struct ParameterSpec
{
    const char* id;
    const char* name;
    float minimum, maximum, defaultValue;
    juce::AudioParameterFloat* VelmoraAudioProcessor::* member;
};

// In host index order, which is also the order of the saved attributes.
const ParameterSpec parameterSpecs[] = {
    { "overallGainKnob",     "Gain",       0.0f,    1.0f,     1.0f, &VelmoraAudioProcessor::overallGainKnob },
    { "diffusionAmountKnob", "Diffusion",  0.0f,    1.0f,     1.0f, &VelmoraAudioProcessor::diffusionAmountKnob },
    { "modulationAmp",       "Modulation", 0.1f,    16.0f,    4.0f, &VelmoraAudioProcessor::modulationAmp },
    { "preDelayKnobValue",   "Pre-Delay",  0.0f,    100.0f,   0.0f, &VelmoraAudioProcessor::preDelayKnobValue },
    { "reverbTimeKnob",      "Time",       0.0f,    1.0f,     1.0f, &VelmoraAudioProcessor::reverbTimeKnob },
    { "hpfFrequency",        "HPF Freq",   20.0f,   1000.0f,  200.0f, &VelmoraAudioProcessor::hpfFrequency },
    { "lpfFrequency",        "LPF Freq",   1000.0f, 20000.0f, 6000.0f, &VelmoraAudioProcessor::lpfFrequency },
    { "bitDepthKnobValue",   "Bit Depth",  8.0f,    24.0f,    24.0f, &VelmoraAudioProcessor::bitDepthKnobValue },
    { "wetKnobValue",        "Dry/Wet",    0.0f,    100.0f,   100.0f, &VelmoraAudioProcessor::wetKnobValue },
};

const char* const stateTag = "VelmoraAudioProcessorParams";
} // namespace

float VelmoraAudioProcessor::defaultValueOf (const juce::AudioParameterFloat& parameter) noexcept
{
    const int index = parameter.getParameterIndex();
    return juce::isPositiveAndBelow (index, juce::numElementsInArray (parameterSpecs))
               ? parameterSpecs[index].defaultValue
               : parameter.range.start;
}

VelmoraAudioProcessor::VelmoraAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    writeLfoRates();

    for (const auto& spec : parameterSpecs)
    {
        // A linear range without a step: every value between the ends is valid.
        auto* parameter = new juce::AudioParameterFloat (spec.id, spec.name,
                                                         juce::NormalisableRange<float> (spec.minimum, spec.maximum),
                                                         spec.defaultValue);
        this->*spec.member = parameter;
        addParameter (parameter);
    }
}

VelmoraAudioProcessor::~VelmoraAudioProcessor() = default;

void VelmoraAudioProcessor::prepareToPlay (double sampleRate, int)
{
    // A rate that is not a usable whole number of hertz would turn every
    // table and filter into nonsense; keep the last good one.
    if (! std::isfinite (sampleRate) || sampleRate < 1.0
        || sampleRate >= static_cast<double> (std::numeric_limits<int>::max()) + 1.0)
        return;

    if (static_cast<double> (storedSampleRate) == sampleRate)
        return;

    storedSampleRate = static_cast<int> (sampleRate);

    // The filters' coefficients follow the rate; a settled smoother would
    // otherwise keep the old ones.
    hpfSettled = lpfSettled = {};

    // The host never runs this during processBlock, so it may act for the
    // audio thread: take over any pending change, then rebuild the tables.
    applyPendingChanges();
    writeTablesForRunningSelection();
    writeLfoIncrements();
}

bool VelmoraAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();

    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == out;
}

void VelmoraAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement xml (stateTag);

    for (const auto& spec : parameterSpecs)
        xml.setAttribute (juce::Identifier (spec.id), static_cast<double> ((this->*spec.member)->get()));

    copyXmlToBinary (xml, destData);
}

void VelmoraAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || ! xml->hasTagName (stateTag))
        return;

    for (const auto& spec : parameterSpecs)
    {
        const double value = xml->getDoubleAttribute (spec.id, spec.defaultValue);
        const auto narrowed = static_cast<float> (value);
        *(this->*spec.member) = std::isfinite (narrowed) ? narrowed : spec.defaultValue;
    }
}

juce::AudioProcessorEditor* VelmoraAudioProcessor::createEditor()
{
    return new VelmoraAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VelmoraAudioProcessor();
}
