// The run command choosing the reverb as a user does, by clicking the
// editor's buttons in the plug-in's window, and the pictures it saves of
// that window.

#include "PluginProcessor.h"
#include "RenderCommandSupport.h"
#include "SameSamples.h"

#include <tamsel_gui/tamsel_gui.h>

#include <cstring>

// Last: Xlib's names clash with the toolkit's.
#include "VirtualDisplay.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int inputLength = 4096, blockSize = 256;

struct Selection
{
    const char* algorithmName; // as a user may type it
    const char* variantName;
    int algorithm;
    int variant;
    const char* reported;      // as the summary names it
    const char* diagramTitle;  // of the diagram the Overview's reverb block opens
};

const Selection selections[] = {
    { "schroeder", "four", 0, 0, "Schroeder, Four", "Schroeder Reverb" },
    { "Schroeder", "SIX", 0, 1, "Schroeder, Six", "Schroeder Reverb" },
    { "SCHROEDER", "Eight", 0, 2, "Schroeder, Eight", "Schroeder Reverb" },
    { "moorer", "hall", 1, 0, "Moorer, Hall - ER", "Moorer Reverb" },
    { "Moorer", "'Church - ER'", 1, 1, "Moorer, Church - ER", "Moorer Reverb" },
    { "moorer", "studio-er", 1, 2, "Moorer, Studio - ER", "Moorer Reverb" },
    { "fdn", "stautner", 2, 0, "FDN - Jot, Stautner", "Feed-back Delay Network Reverb" },
    { "'FDN - Jot'", "Hadamard", 2, 1, "FDN - Jot, Hadamard", "Feed-back Delay Network Reverb" },
    { "fdn-jot", "householder", 2, 2, "FDN - Jot, Householder", "Feed-back Delay Network Reverb" },
    { "dattorro", "'no damping'", 3, 0, "Dattorro, No Damping", "Dattorro Plate Reverb" },
    { "Dattorro", "soft", 3, 1, "Dattorro, Soft", "Dattorro Plate Reverb" },
    { "dattorro", "HARD", 3, 2, "Dattorro, Hard", "Dattorro Plate Reverb" },
    { "gardner", "small", 4, 0, "Gardner, Small", "Gardner Small Reverb" },
    { "Gardner", "medium", 4, 1, "Gardner, Medium", "Gardner Medium Reverb" },
    { "gardner", "large", 4, 2, "Gardner, Large", "Gardner Large Reverb" },
};

void PrintTo (const Selection& selection, std::ostream* out)
{
    *out << selection.reported;
}

// The input, padded with silence to `length`, through a processor whose
// selection is set directly, in the same blocks as the command's.
juce::AudioBuffer<float> RenderedDirectly (int algorithm, int variant, const juce::AudioBuffer<float>& input, int length)
{
    VelmoraAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    processor.algorithmIndex = algorithm;
    processor.variantIndex = variant;
    processor.setDelayTimesAndGainValues();
    processor.emptyDelayBuffers();

    juce::AudioBuffer<float> samples (input.getNumChannels(), (length + blockSize - 1) / blockSize * blockSize);
    samples.clear();
    for (int channel = 0; channel < input.getNumChannels(); ++channel)
        samples.copyFrom (channel, 0, input, channel, 0, input.getNumSamples());

    juce::MidiBuffer midi;
    const juce::ScopedNoDenormals noDenormals;
    for (int start = 0; start < samples.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block (samples.getArrayOfWritePointers(), samples.getNumChannels(), start, blockSize);
        processor.processBlock (block, midi);
    }

    samples.setSize (samples.getNumChannels(), length, true);
    return samples;
}

// The editor's fixed layout: the buttons and the viewport's title strip.
juce::Point<int> ButtonPoint (int row, int index)
{
    return row == 0 ? juce::Point<int> (206 + 90 * index, 200) : juce::Point<int> (296 + 90 * index, 250);
}

const juce::Colour cyan { 0xFF00C8FF }, white { 0xFFFFFFFF };

std::string ColourText (juce::Colour colour)
{
    return colour.toDisplayString (false).toStdString();
}

// Where the title's white letters lie across the viewport's title strip:
// their left and right edges, nothing when none show.
std::optional<juce::Range<int>> TitleExtent (const juce::Image& picture)
{
    std::optional<juce::Range<int>> extent;
    for (int y = 292; y < 324; ++y)
        for (int x = 63; x < 785; ++x)
        {
            const auto c = picture.getPixelAt (x, y);
            if (c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 200)
                extent = extent ? extent->getUnionWith ({ x, x + 1 }) : juce::Range<int> (x, x + 1);
        }
    return extent;
}

// The picture shows `title` as the viewport's title: letters as wide as the
// title font sets it, centred over the viewport.
void ExpectTitle (const juce::Image& picture, const std::string& title, const std::string& which)
{
    const auto extent = TitleExtent (picture);
    ASSERT_TRUE (extent.has_value()) << which << " shows no title";

    const auto width = Tamsel::Fonts::NowRegular.get().withHeight (18.0f).getStringWidthFloat (title);
    EXPECT_NEAR (extent->getLength(), width, 3.0) << which << " shows a title of another width than \"" << title << "\"";
    EXPECT_NEAR ((extent->getStart() + extent->getEnd()) / 2.0, 424.0, 3.0) << which << "'s title is off centre";
}

class ReverbChosenInTheWindow : public RenderCommand, public testing::WithParamInterface<Selection>
{
};
} // namespace

// Each selection is clicked in the window, and the audio, the summary and
// the pictures show that it took.
TEST_P (ReverbChosenInTheWindow, SoundsAndLooksAsTheProcessorWithThatSelection)
{
    const auto& selection = GetParam();
    WriteWav (Path ("in.wav"), 2, sampleRate, inputLength);

    const auto outcome = RunRenderer ("--input " + Quoted ("in.wav") + " --output " + Quoted ("out.wav")
                                      + " --block " + std::to_string (blockSize) + " --algorithm " + selection.algorithmName
                                      + " --variant " + selection.variantName + " --editor " + Quoted ("editor.png")
                                      + " --diagram " + Quoted ("diagram.png"));
    ASSERT_EQ (outcome.exitCode, 0) << outcome.output;
    EXPECT_NE (outcome.output.find (std::string ("Reverb: ") + selection.reported + " (chosen in the plug-in's window)"),
               std::string::npos) << outcome.output;

    // The whole tail at Time 1, within the longest there is.
    EXPECT_NE (outcome.output.find (" s, until the output had stayed below -90 dBFS for 100 ms"), std::string::npos)
        << outcome.output;
    EXPECT_GT (ReportedTail (outcome.output), 0.1) << outcome.output;

    const auto rendered = ReadWav (Path ("out.wav"));
    ASSERT_EQ (rendered.getNumChannels(), 2);
    ASSERT_GT (rendered.getNumSamples(), inputLength);
    EXPECT_TRUE (SameSamples (rendered, RenderedDirectly (selection.algorithm, selection.variant,
                                                          ReadWav (Path ("in.wav")), rendered.getNumSamples())))
        << "the command's output differs from the processor's with " << selection.reported << " set directly";

    // The chosen buttons lit, the others not; the Overview under them.
    const auto editor = juce::ImageFileFormat::loadFrom (Path ("editor.png"));
    ASSERT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 850, 644));
    for (int row = 0; row < 2; ++row)
        for (int index = 0; index < (row == 0 ? 5 : 3); ++index)
        {
            const bool chosen = index == (row == 0 ? selection.algorithm : selection.variant);
            const auto shown = editor.getPixelAt (ButtonPoint (row, index).x, ButtonPoint (row, index).y);
            EXPECT_EQ (ColourText (shown), ColourText (chosen ? cyan : white))
                << (row == 0 ? "algorithm" : "variant") << " button " << index << (chosen ? " is not lit" : " is lit");
        }
    ExpectTitle (editor, "Overview", "the editor picture");

    const auto diagram = juce::ImageFileFormat::loadFrom (Path ("diagram.png"));
    ASSERT_EQ (diagram.getBounds(), editor.getBounds());
    ExpectTitle (diagram, selection.diagramTitle, "the diagram picture");
}

INSTANTIATE_TEST_SUITE_P (EveryReverb, ReverbChosenInTheWindow, testing::ValuesIn (selections),
                          [] (const testing::TestParamInfo<Selection>& info)
                          {
                              return std::to_string (info.param.algorithm) + "_" + std::to_string (info.param.variant);
                          });

// On a user's display too small for the window, clicks would land beside
// it and its picture cannot be taken.
TEST_F (RenderCommand, RefusesAScreenTooSmallForThePluginsWindowAndWritesNothing)
{
    std::string whyNot;
    const auto small = VirtualDisplay (smallScreen, whyNot);
    if (small == nullptr)
        GTEST_SKIP() << whyNot;

    const auto outcome = RunRenderer ("--tail 0 --algorithm moorer --editor " + Quoted ("editor.png") + " --output "
                                      + Quoted ("out.wav"), "DISPLAY=" + small->Name());
    EXPECT_EQ (outcome.exitCode, 1) << outcome.output;
    EXPECT_NE (outcome.output.find ("error: the plug-in's window (850 by 644 pixels) does not lie wholly on the screen "
                                    "of the X display " + small->Name() + " (640 by 480 pixels)"), std::string::npos)
        << outcome.output;
    EXPECT_EQ (outcome.output.find ("X Error"), std::string::npos) << outcome.output;
    EXPECT_FALSE (Path ("out.wav").exists() || Path ("editor.png").exists()) << "a file was written";
}

TEST_F (RenderCommand, RefusesUnknownReverbNamesAndWritesNothing)
{
    struct Case { const char* arguments; const char* message; };
    const Case cases[] = {
        { "--algorithm cathedral", "\"cathedral\" is no algorithm; the algorithms are: Schroeder, Moorer, FDN - Jot, Dattorro, Gardner" },
        { "--algorithm '' --variant four", "\"\" is no algorithm" },
        { "--algorithm dattorro --variant four", "\"four\" is no variant of Dattorro; its variants are: No Damping, Soft, Hard" },
        { "--variant soft", "\"soft\" is no variant of Schroeder, the algorithm a new instance runs (give --algorithm); "
                            "its variants are: Four, Six, Eight" },
    };

    for (const auto& c : cases)
    {
        const auto outcome = RunRenderer (std::string (c.arguments) + " --tail 0 --output " + Quoted ("out.wav")
                                          + " --editor " + Quoted ("editor.png"));
        EXPECT_EQ (outcome.exitCode, 2) << c.arguments << ":\n" << outcome.output;
        EXPECT_NE (outcome.output.find (c.message), std::string::npos) << c.arguments << ":\n" << outcome.output;
        EXPECT_FALSE (Path ("out.wav").exists() || Path ("editor.png").exists()) << c.arguments << " wrote a file";
    }

    const auto help = RunRenderer ("--help");
    EXPECT_NE (help.output.find ("Dattorro: No Damping, Soft, Hard"), std::string::npos) << help.output;
    EXPECT_NE (help.output.find ("The chunk holds the nine parameters, not the\n            algorithm"), std::string::npos)
        << help.output;
}
