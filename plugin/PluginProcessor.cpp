#include "PluginProcessor.h"
#include "PluginEditor.h"

#include <array>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>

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
constexpr int numParameters = static_cast<int> (std::size (parameterSpecs));

// The text of a blob made by copyXmlToBinary: a magic number, the text's
// length, the text and a NUL. Nothing unless all of it is there: a blob cut
// short, or one whose length does not fit its text, is not what was saved.
std::optional<juce::String> savedXmlText (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 xmlBlobMagic = 0x21324356;
    constexpr int headerSize = 8;

    if (data == nullptr || sizeInBytes <= headerSize || juce::ByteOrder::littleEndianInt (data) != xmlBlobMagic)
        return {};

    const auto length = static_cast<size_t> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));
    const auto* text = static_cast<const char*> (data) + headerSize;

    if (length == 0 || length >= static_cast<size_t> (sizeInBytes - headerSize) || text[length] != 0
        || std::memchr (text, 0, length) != nullptr
        || ! juce::CharPointer_UTF8::isValidString (text, static_cast<int> (length)))
        return {};

    return juce::String::fromUTF8 (text, static_cast<int> (length));
}

// A saved value as getStateInformation writes it: a decimal number, or the
// name of a value that was not finite.
bool isNumberText (const juce::String& attribute)
{
    auto text = attribute.trim().getCharPointer();
    if (*text == '-' || *text == '+')
        ++text;

    if (juce::String (text).equalsIgnoreCase ("nan") || juce::String (text).equalsIgnoreCase ("inf"))
        return true;

    int digits = 0;
    for (; text.isDigit(); ++text)
        ++digits;
    if (*text == '.')
        for (++text; text.isDigit(); ++text)
            ++digits;

    if (digits == 0)
        return false;

    if (*text == 'e' || *text == 'E')
    {
        ++text;
        if (*text == '-' || *text == '+')
            ++text;
        if (! text.isDigit())
            return false;
        while (text.isDigit())
            ++text;
    }

    return text.isEmpty();
}

// The nine values a saved state holds, in the order of parameterSpecs, or
// nothing when it cannot be read whole: not our element, XML that does not
// parse or ends before its element does, or a value that is no number. A
// value left out takes its parameter's default, and so does one that was
// not finite.
std::optional<std::array<float, numParameters>> readSavedValues (const void* data, int sizeInBytes)
{
    const auto text = savedXmlText (data, sizeInBytes);
    if (! text)
        return {};

    // The parser takes an element that stops short as ended; a whole one ends with its '>'.
    juce::XmlDocument document (*text);
    const auto xml = document.getDocumentElement();
    if (xml == nullptr || document.getLastParseError().isNotEmpty() || ! text->trimEnd().endsWithChar ('>')
        || ! xml->hasTagName (stateTag))
        return {};

    std::array<float, numParameters> values {};
    for (int i = 0; i < numParameters; ++i)
    {
        const auto& spec = parameterSpecs[i];
        values[static_cast<size_t> (i)] = spec.defaultValue;

        if (! xml->hasAttribute (spec.id))
            continue;

        const auto attribute = xml->getStringAttribute (spec.id);
        if (! isNumberText (attribute))
            return {};

        const auto narrowed = static_cast<float> (attribute.getDoubleValue());
        if (std::isfinite (narrowed))
            values[static_cast<size_t> (i)] = narrowed;
    }

    return values;
}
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
    restoreState (data, sizeInBytes);
}

bool VelmoraAudioProcessor::restoreState (const void* data, int sizeInBytes)
{
    // Read whole before anything is set, so that a damaged state changes nothing.
    const auto values = readSavedValues (data, sizeInBytes);
    if (! values)
        return false;

    for (int i = 0; i < numParameters; ++i)
        *(this->*parameterSpecs[i].member) = (*values)[static_cast<size_t> (i)];

    return true;
}

juce::AudioProcessorEditor* VelmoraAudioProcessor::createEditor()
{
    return new VelmoraAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VelmoraAudioProcessor();
}
