/*
 * Tests the processor as a host sees it: the factory and its fixed properties, the nine parameters
 * with their order, ranges and defaults, the accepted bus layouts, how prepareToPlay stores the
 * rate, and saving and restoring state. The state tests build blobs either through copyXmlToBinary
 * or byte by byte with the same header, so they can feed truncated, mislabelled or malformed text.
 * setStateInformation leaves everything unchanged for a blob it cannot use, and sets missing or
 * non-finite values in a usable blob to their defaults. restoreState reports success, and on
 * failure leaves every parameter as it was.
 */
#include "EngineTestSupport.h"
#include "PluginEditor.h"

#include <cmath>
#include <limits>

using namespace EngineTest;

// The plug-in factory function, declared here so the test can call it directly.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
struct ParameterCase
{
    const char* id;
    const char* name;
    float minimum, maximum, defaultValue;
};

// Listed in the order getParameters returns them. An entry's position is the index the tests below
// use, so index 5 is the high-pass frequency.
const ParameterCase parameterCases[] = {
    { "overallGainKnob", "Gain", 0.0f, 1.0f, 1.0f },
    { "diffusionAmountKnob", "Diffusion", 0.0f, 1.0f, 1.0f },
    { "modulationAmp", "Modulation", 0.1f, 16.0f, 4.0f },
    { "preDelayKnobValue", "Pre-Delay", 0.0f, 100.0f, 0.0f },
    { "reverbTimeKnob", "Time", 0.0f, 1.0f, 1.0f },
    { "hpfFrequency", "HPF Freq", 20.0f, 1000.0f, 200.0f },
    { "lpfFrequency", "LPF Freq", 1000.0f, 20000.0f, 6000.0f },
    { "bitDepthKnobValue", "Bit Depth", 8.0f, 24.0f, 24.0f },
    { "wetKnobValue", "Dry/Wet", 0.0f, 100.0f, 100.0f },
};

juce::AudioParameterFloat& parameterAt (VelmoraAudioProcessor& processor, int index)
{
    // Dereferences the cast result directly, so it expects each of the nine parameters to be an
    // AudioParameterFloat.
    return *dynamic_cast<juce::AudioParameterFloat*> (processor.getParameters()[index]);
}

juce::MemoryBlock stateBlobOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (xml, blob);
    return blob;
}

// A blob laid out as copyXmlToBinary lays it out, around any text.
juce::MemoryBlock stateBlobOf (const std::string& text)
{
    juce::MemoryOutputStream out;
    // Writes the header int, then the text length without a terminating zero, then the text and
    // one zero byte. Text taken back out of a saved blob therefore starts at byte 8 and is the
    // blob size minus 9 bytes long.
    out.writeInt (0x21324356);
    out.writeInt (static_cast<int> (text.size()));
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}
} // namespace

TEST (ProcessorShell, FactoryMakesAStereoReverbWithOneUnnamedProgramAndAnEditor)
{
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());

    ASSERT_NE (dynamic_cast<VelmoraAudioProcessor*> (processor.get()), nullptr);
    EXPECT_EQ (processor->getName(), "Velmora");
    EXPECT_EQ (processor->getNumPrograms(), 1);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_EQ (processor->getProgramName (0), "");
    EXPECT_FALSE (processor->acceptsMidi());
    EXPECT_FALSE (processor->producesMidi());
    EXPECT_EQ (processor->getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor->getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor->getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor->getBus (false, 0)->getName(), "Output");

    ASSERT_TRUE (processor->hasEditor());
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
    ASSERT_NE (dynamic_cast<VelmoraAudioProcessorEditor*> (editor.get()), nullptr);
    EXPECT_EQ (editor->getWidth(), 850);
    EXPECT_EQ (editor->getHeight(), 644);
}

TEST (ProcessorShell, NineParametersInHostOrderWithTheirRangesAndDefaults)
{
    auto owner = std::make_unique<VelmoraAudioProcessor>();
    auto& processor = *owner;
    ASSERT_EQ (processor.getParameters().size(), 9);

    for (int index = 0; index < 9; ++index)
    {
        const auto& expected = parameterCases[index];
        auto& parameter = parameterAt (processor, index);
        SCOPED_TRACE (expected.id);

        EXPECT_EQ (parameter.paramID, expected.id);
        EXPECT_EQ (parameter.getName (100), expected.name);
        EXPECT_EQ (parameter.range.start, expected.minimum);
        EXPECT_EQ (parameter.range.end, expected.maximum);
        // An interval of 0 makes every range continuous, with no snapping of values.
        EXPECT_EQ (parameter.range.interval, 0.0f);
        EXPECT_EQ (parameter.get(), expected.defaultValue);
    }

    EXPECT_EQ (&parameterAt (processor, 0), processor.overallGainKnob);
    EXPECT_EQ (&parameterAt (processor, 8), processor.wetKnobValue);
    // Before prepareToPlay the stored rate is 1; the filter test in ProcessingChainTest relies on
    // this.
    EXPECT_EQ (processor.storedSampleRate, 1);
    EXPECT_EQ (processor.algorithmIndex, 0);
    EXPECT_EQ (processor.variantIndex, 0);
}

TEST (ProcessorShell, AcceptsMonoToMonoAndStereoToStereoOnly)
{
    using Set = juce::AudioChannelSet;
    const struct
    {
        Set in, out;
        bool accepted;
    } cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), false },
        { Set::mono(), Set::stereo(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::stereo(), Set::disabled(), false },
    };

    auto processor = std::make_unique<VelmoraAudioProcessor>();

    for (const auto& c : cases)
    {
        // Each layout has one input bus and one output bus. Only matching mono pairs or matching
        // stereo pairs are accepted.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (processor->checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST (ProcessorShell, PrepareToPlayStoresWholeHertzAndIgnoresUnusableRates)
{
    auto processor = std::make_unique<VelmoraAudioProcessor>();

    processor->prepareToPlay (48000.0, 512);
    EXPECT_EQ (processor->storedSampleRate, 48000);
    // delayTimes[0][0] is the first comb's delay in samples, 0.020145 s times the rate. It serves
    // as a marker of whether the tables were rebuilt.
    const float comb = processor->chain.tables.delayTimes[0][0];
    processor->prepareToPlay (48000.0, 64);   // the same rate: nothing changes
    EXPECT_EQ (processor->chain.tables.delayTimes[0][0], comb);

    // 44100.7 is truncated, not rounded, to 44100, and the table is built from the truncated rate.
    processor->prepareToPlay (44100.7, 512);
    EXPECT_EQ (processor->storedSampleRate, 44100);
    EXPECT_EQ (processor->chain.tables.delayTimes[0][0], static_cast<float> (0.020145 * 44100.0));

    // A fractional rate never compares equal, so the work is repeated.
    processor->chain.tables.delayTimes[0][0] = -1.0f;
    processor->prepareToPlay (44100.7, 512);
    EXPECT_EQ (processor->chain.tables.delayTimes[0][0], static_cast<float> (0.020145 * 44100.0));

    // NaN, infinity, zero, a negative rate, a rate below 1 Hz and one too large for an int are
    // each ignored, leaving 44100 stored.
    for (const double bad : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                              0.0, -48000.0, 0.5, 3.0e9 })
    {
        processor->prepareToPlay (bad, 512);
        EXPECT_EQ (processor->storedSampleRate, 44100) << "rate " << bad;
    }
}

TEST (ProcessorShell, SavedStateRoundTripsTheNineValues)
{
    auto source = std::make_unique<VelmoraAudioProcessor>();
    // All nine values lie inside their ranges, so none is clamped and each should come back within
    // a relative 1e-3.
    const float values[] = { 0.5f, 0.25f, 9.5f, 42.0f, 0.75f, 333.0f, 12345.0f, 12.5f, 66.0f };

    for (int i = 0; i < 9; ++i)
        parameterAt (*source, i) = values[i];

    juce::MemoryBlock blob;
    source->getStateInformation (blob);

    const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), static_cast<int> (blob.getSize()));
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("VelmoraAudioProcessorParams"));
    // One attribute per parameter, in the same order as parameterCases.
    ASSERT_EQ (xml->getNumAttributes(), 9);

    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (xml->getAttributeName (i), parameterCases[i].id);

    auto target = std::make_unique<VelmoraAudioProcessor>();
    target->setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));

    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR (parameterAt (*target, i).get(), values[i], 1e-3f * std::abs (values[i])) << parameterCases[i].id;
}

TEST (ProcessorShell, RestoringIgnoresForeignOrUnreadableBlobsAndDefaultsMissingOrNonFiniteValues)
{
    auto processor = std::make_unique<VelmoraAudioProcessor>();
    *processor->overallGainKnob = 0.5f;
    *processor->wetKnobValue = 30.0f;
    // Reads back whatever float the parameter holds after 30 is written, so the later comparison
    // can be exact.
    const float wet = processor->wetKnobValue->get();

    juce::XmlElement foreign ("SomeOtherPluginParams");
    foreign.setAttribute ("overallGainKnob", 0.1);
    const auto foreignBlob = stateBlobOf (foreign);
    processor->setStateInformation (foreignBlob.getData(), static_cast<int> (foreignBlob.getSize()));
    // A blob whose element has another tag leaves the gain at 0.5, not 0.1.
    EXPECT_EQ (processor->overallGainKnob->get(), 0.5f);

    const char garbage[] = "\x01\x02not a state blob at all";
    processor->setStateInformation (garbage, static_cast<int> (sizeof (garbage)));
    // Neither a blob without the expected header nor a null pointer with size 0 changes anything.
    processor->setStateInformation (nullptr, 0);
    EXPECT_EQ (processor->overallGainKnob->get(), 0.5f);
    EXPECT_EQ (processor->wetKnobValue->get(), wet);

    juce::XmlElement onlyHpf ("VelmoraAudioProcessorParams");
    onlyHpf.setAttribute ("hpfFrequency", 500.0);
    // Only the high-pass frequency is present and usable. The time attribute holds the name of a
    // non-finite value.
    onlyHpf.setAttribute ("reverbTimeKnob", "nan");
    const auto onlyHpfBlob = stateBlobOf (onlyHpf);
    processor->setStateInformation (onlyHpfBlob.getData(), static_cast<int> (onlyHpfBlob.getSize()));

    EXPECT_NEAR (processor->hpfFrequency->get(), 500.0f, 1e-3f);

    // Every other parameter, time included, returns to its default, within 1e-5 of its range
    // maximum.
    for (int i = 0; i < 9; ++i)
        if (i != 5)
        {
            EXPECT_NEAR (parameterAt (*processor, i).get(), parameterCases[i].defaultValue,
                         1e-5f * parameterCases[i].maximum) << parameterCases[i].id;
        }
}

TEST (ProcessorShell, AStateThatCannotBeReadWholeChangesNothing)
{
    auto source = std::make_unique<VelmoraAudioProcessor>();
    *source->overallGainKnob = 0.5f;
    *source->wetKnobValue = 30.0f;
    juce::MemoryBlock saved;
    source->getStateInformation (saved);
    // Strips the 8 header bytes and the final zero byte to recover the saved XML text.
    const std::string text (static_cast<const char*> (saved.getData()) + 8, saved.getSize() - 9);

    const auto withLength = [&saved] (int length) {
        auto blob = saved;
        // Overwrites bytes 4 to 7, the length field, and leaves the text intact.
        blob.copyFrom (&length, 4, sizeof (length));
        return blob;
    };
    // Where the value of an attribute ends: at its closing quote.
    const auto endOfValue = [&text] (const std::string& name) {
        // Finds name=" and then the next quote after the value starts. The position returned is
        // that closing quote.
        return text.find ('"', text.find (name + "=\"") + name.size() + 2);
    };
    auto junkAfterNumber = text;
    // Inserting x right before the closing quote leaves the wet value as a number followed by
    // junk.
    junkAfterNumber.insert (endOfValue ("wetKnobValue"), "x");
    auto badUtf8 = text;
    // The last character of the wet value becomes 0xC3, a UTF-8 lead byte with no continuation
    // byte after it.
    badUtf8[endOfValue ("wetKnobValue") - 1] = '\xC3';

    const auto textLength = static_cast<int> (text.size());
    struct Case { const char* what; juce::MemoryBlock blob; int bytesLeftOut; };
    const std::vector<Case> cases {
        { "cut before its end", saved, 6 },
        { "a length past the end", withLength (textLength + 1), 0 },
        { "a length short of the text", withLength (textLength - 4), 0 },
        { "text that stops after the first value", stateBlobOf (text.substr (0, endOfValue ("overallGainKnob") + 1)), 0 },
        { "an element that is never closed", stateBlobOf ("<VelmoraAudioProcessorParams overallGainKnob=\"0.25\">"), 0 },
        { "a value that is no number", stateBlobOf (junkAfterNumber), 0 },
        { "text that is no UTF-8", stateBlobOf (badUtf8), 0 },
    };

    for (const auto& c : cases)
    {
        auto target = std::make_unique<VelmoraAudioProcessor>();
        *target->overallGainKnob = 0.75f;
        *target->hpfFrequency = 500.0f;
        // bytesLeftOut shortens the size passed to restoreState, so the first case hands over the
        // blob minus its last 6 bytes.
        const int size = static_cast<int> (c.blob.getSize()) - c.bytesLeftOut;

        EXPECT_FALSE (target->restoreState (c.blob.getData(), size)) << c.what;
        EXPECT_EQ (target->overallGainKnob->get(), 0.75f) << c.what;
        EXPECT_EQ (target->hpfFrequency->get(), 500.0f) << c.what << ": nothing is reset to its default";
        // Wet stays at its default of 100 rather than the saved 30, so no value from a rejected
        // blob is applied.
        EXPECT_EQ (target->wetKnobValue->get(), 100.0f) << c.what;
    }

    auto target = std::make_unique<VelmoraAudioProcessor>();
    // The untouched blob restores, reports success and copies the source's values.
    EXPECT_TRUE (target->restoreState (saved.getData(), static_cast<int> (saved.getSize())));
    EXPECT_EQ (target->overallGainKnob->get(), source->overallGainKnob->get());
    EXPECT_EQ (target->wetKnobValue->get(), source->wetKnobValue->get());
}

// A saved value is a decimal number, or the name of one that was not finite,
// with spaces around it at most; anything else makes the state unreadable.
TEST (ProcessorShell, SavedValuesAreReadOnlyWhereTheyAreWholeNumbers)
{
    // Readable examples: " .5 " gives 0.5 and "+25e-2" gives 0.25. "5." gives 5, which the gain
    // range clamps to 1, and "-1E1" gives -10, which clamps to 0. "1e999" overflows and, like
    // "nan" and "-INF", restores the default 1. Unreadable texts include a lone sign or point, an
    // exponent with no digits, hex, a comma and trailing junk.
    const struct
    {
        const char* text;
        bool readable;
        float value;   // the gain it restores; the default where it was not finite
    } cases[] = {
        { "0.25", true, 0.25f },  { " .5 ", true, 0.5f },    { "5.", true, 5.0f },     { "+25e-2", true, 0.25f },
        { "-1E1", true, -10.0f }, { "nan", true, 1.0f },     { "-INF", true, 1.0f },   { "1e999", true, 1.0f },
        { "", false, 0.0f },      { ".", false, 0.0f },      { "-", false, 0.0f },     { "1e", false, 0.0f },
        { "1e+", false, 0.0f },   { "0x10", false, 0.0f },   { "0.5x", false, 0.0f },  { "infinity", false, 0.0f },
        { "nan1", false, 0.0f },  { "--1", false, 0.0f },    { "1 2", false, 0.0f },   { "1,5", false, 0.0f },
    };

    for (const auto& c : cases)
    {
        juce::XmlElement xml ("VelmoraAudioProcessorParams");
        xml.setAttribute ("overallGainKnob", c.text);
        const auto blob = stateBlobOf (xml);
        auto processor = std::make_unique<VelmoraAudioProcessor>();
        *processor->overallGainKnob = 0.75f;

        EXPECT_EQ (processor->restoreState (blob.getData(), static_cast<int> (blob.getSize())), c.readable) << "\"" << c.text << "\"";
        // A readable value is clamped to the gain's range of 0 to 1 before comparison. An
        // unreadable one must leave the 0.75 set just before.
        EXPECT_EQ (processor->overallGainKnob->get(), c.readable ? juce::jlimit (0.0f, 1.0f, c.value) : 0.75f) << "\"" << c.text << "\"";
    }
}
