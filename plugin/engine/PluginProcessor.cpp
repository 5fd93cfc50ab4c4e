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
    float KnobValues::* knob;
};

// In host index order, which is also the order of the saved attributes.
const ParameterSpec parameterSpecs[] = {
    { "overallGainKnob",     "Gain",       0.0f,    1.0f,     1.0f,    &VelmoraAudioProcessor::overallGainKnob, &KnobValues::gain },
    { "diffusionAmountKnob", "Diffusion",  0.0f,    1.0f,     1.0f,    &VelmoraAudioProcessor::diffusionAmountKnob, &KnobValues::diffusion },
    { "modulationAmp",       "Modulation", 0.1f,    16.0f,    4.0f,    &VelmoraAudioProcessor::modulationAmp, &KnobValues::modulation },
    { "preDelayKnobValue",   "Pre-Delay",  0.0f,    100.0f,   0.0f,    &VelmoraAudioProcessor::preDelayKnobValue, &KnobValues::preDelay },
    { "reverbTimeKnob",      "Time",       0.0f,    1.0f,     1.0f,    &VelmoraAudioProcessor::reverbTimeKnob, &KnobValues::time },
    { "hpfFrequency",        "HPF Freq",   20.0f,   1000.0f,  200.0f,  &VelmoraAudioProcessor::hpfFrequency, &KnobValues::hpf },
    { "lpfFrequency",        "LPF Freq",   1000.0f, 20000.0f, 6000.0f, &VelmoraAudioProcessor::lpfFrequency, &KnobValues::lpf },
    { "bitDepthKnobValue",   "Bit Depth",  8.0f,    24.0f,    24.0f,   &VelmoraAudioProcessor::bitDepthKnobValue, &KnobValues::bitDepth },
    { "wetKnobValue",        "Dry/Wet",    0.0f,    100.0f,   100.0f,  &VelmoraAudioProcessor::wetKnobValue, &KnobValues::wet },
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

    // The text ends at the blob's first NUL, which lies where its length says.
    const auto length = static_cast<size_t> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));
    const auto* text = static_cast<const char*> (data) + headerSize;
    const auto* end = static_cast<const char*> (std::memchr (text, 0, static_cast<size_t> (sizeInBytes - headerSize)));

    if (end == nullptr || end == text || static_cast<size_t> (end - text) != length
        || ! juce::CharPointer_UTF8::isValidString (text, static_cast<int> (length)))
        return {};

    return juce::String::fromUTF8 (text, static_cast<int> (length));
}

// A saved value as getStateInformation writes it, a decimal number or the
// name of a value that was not finite, with nothing after it; nothing where
// it is not.
std::optional<double> savedNumber (const juce::String& attribute)
{
    auto text = attribute.getCharPointer();
    const auto start = text.findEndOfWhitespace();
    const double value = juce::CharacterFunctions::readDoubleValue (text);

    if (text == start || ! text.findEndOfWhitespace().isEmpty())
        return {};

    return value;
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

        const auto number = savedNumber (xml->getStringAttribute (spec.id));
        if (! number)
            return {};

        const auto narrowed = static_cast<float> (*number);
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

    if (static_cast<double> (storedSampleRate.load()) == sampleRate)
        return;

    const int rate = static_cast<int> (sampleRate);
    storedSampleRate.store (rate);

    // The host never runs this during processBlock, so it may act for the
    // audio thread: take over any pending change, then size the rings and
    // rebuild the tables for the rate.
    applyPendingChanges();
    chain.prepare (rate);
}

KnobValues VelmoraAudioProcessor::knobValues() const noexcept
{
    KnobValues knobs;

    for (const auto& spec : parameterSpecs)
        knobs.*spec.knob = valueOf (*(this->*spec.member));

    return knobs;
}

void VelmoraAudioProcessor::setDelayTimesAndGainValues()
{
    tablesRequested.store (true, std::memory_order_release);
}

void VelmoraAudioProcessor::emptyDelayBuffers()
{
    clearRequested.store (true, std::memory_order_release);
}

void VelmoraAudioProcessor::applyPendingChanges() noexcept
{
    // The editor stores the selection before it posts the request, so the
    // acquiring exchange sees the selection that goes with it.
    if (tablesRequested.load (std::memory_order_relaxed)
        && tablesRequested.exchange (false, std::memory_order_acquire))
        chain.select (algorithmIndex.load (std::memory_order_relaxed), variantIndex.load (std::memory_order_relaxed));

    if (clearRequested.load (std::memory_order_relaxed)
        && clearRequested.exchange (false, std::memory_order_acquire))
        chain.clearDelayMemory();
}

int VelmoraAudioProcessor::startBlock (juce::AudioBuffer<float>& buffer) noexcept
{
    applyPendingChanges();

    const int numSamples = buffer.getNumSamples();
    const int numBufferChannels = buffer.getNumChannels();
    const int numInputs = juce::jmin (getTotalNumInputChannels(), numBufferChannels);
    const int numOutputs = juce::jmin (getTotalNumOutputChannels(), numBufferChannels);

    for (int ch = numInputs; ch < numOutputs; ++ch)
        buffer.clear (ch, 0, numSamples);

    // State exists for two channels; any further one is left as it came.
    return juce::jmin (numInputs, numChannelsWithState);
}

//==============================================================================
// A primitive's call on a line that reads with delay d: a run of one sample.
template <typename Step>
float VelmoraAudioProcessor::callOnLine (int line, int channel, float x, float d, Step&& step)
{
    return isLine (line) && hasState (channel) ? chain.lines (channel).once (line, d, valueOf (*modulationAmp), step) : x;
}

float VelmoraAudioProcessor::delay (int line, int channel, float x, float d)
{
    return callOnLine (line, channel, x, d, [=] (DelayLines& lines) { return lines.delay (line, x); });
}

float VelmoraAudioProcessor::feedbackComb (int line, int channel, float x, float d, float g)
{
    return callOnLine (line, channel, x, d, [=] (DelayLines& lines) { return lines.feedbackComb (line, x, g); });
}

float VelmoraAudioProcessor::allPass (int line, int channel, float x, float d, float g)
{
    return callOnLine (line, channel, x, d, [=] (DelayLines& lines) { return lines.allPass (line, x, g); });
}

float VelmoraAudioProcessor::feedbackCombMoorer (int line, int channel, float x, float d, float g)
{
    return callOnLine (line, channel, x, d, [=] (DelayLines& lines) { return lines.feedbackCombMoorer (line, x, g); });
}

float VelmoraAudioProcessor::earlyReflectionsMoorer (int line, int channel, float x)
{
    if (! (isLine (line) && hasState (channel)))
        return x;

    float reflection = 0.0f;
    Moorer::earlyReflections (chain.lines (channel), line, chain.tables, channel, &x, 1, &reflection);
    return reflection;
}

void VelmoraAudioProcessor::nestedAllPass2 (int line, int channel, float a, float b, int c)
{
    if (isLine (line) && hasState (channel))
        chain.lines (channel).nestedAllPass2 (line, a, b, c);
}

float VelmoraAudioProcessor::reverbSample (ReverbAlgorithm algorithm, float x, int channel) noexcept
{
    return hasState (channel) ? chain.reverbSample (algorithm, channel, x, knobValues()) : x;
}

float VelmoraAudioProcessor::SchroederReverb (float x, int channel) { return reverbSample (ReverbAlgorithm::schroeder, x, channel); }
float VelmoraAudioProcessor::MoorerReverb (float x, int channel)    { return reverbSample (ReverbAlgorithm::moorer, x, channel); }
float VelmoraAudioProcessor::FDN (float x, int channel)             { return reverbSample (ReverbAlgorithm::fdn, x, channel); }
float VelmoraAudioProcessor::Dattorro (float x, int channel)        { return reverbSample (ReverbAlgorithm::dattorro, x, channel); }
float VelmoraAudioProcessor::Gardner (float x, int channel)         { return reverbSample (ReverbAlgorithm::gardner, x, channel); }

//==============================================================================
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
