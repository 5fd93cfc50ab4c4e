// The run command choosing the reverb as a user does, by clicking the
// editor's buttons in the plug-in's window, and the pictures it saves of
// that window.

#include "PluginProcessor.h"
#include "RenderCommandSupport.h"
#include "SameSamples.h"

#include <tamsel_gui/tamsel_gui.h>

#include <cstring>
#include <future>
#include <vector>

// Last: Xlib's names clash with the toolkit's.
#include "DisplayWatch.h"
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

// The picture is the whole editor, with the selection's buttons lit and
// the others not.
void ExpectChosen (const juce::Image& picture, const Selection& selection, const std::string& which)
{
    ASSERT_EQ (picture.getBounds(), juce::Rectangle<int> (0, 0, 850, 644)) << which << " is not the whole editor";
    for (int row = 0; row < 2; ++row)
        for (int index = 0; index < (row == 0 ? 5 : 3); ++index)
        {
            const bool chosen = index == (row == 0 ? selection.algorithm : selection.variant);
            const auto shown = picture.getPixelAt (ButtonPoint (row, index).x, ButtonPoint (row, index).y);
            EXPECT_EQ (ColourText (shown), ColourText (chosen ? cyan : white))
                << which << ": " << (row == 0 ? "algorithm" : "variant") << " button " << index
                << (chosen ? " is not lit" : " is lit") << " after choosing " << selection.reported;
        }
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
    ExpectChosen (editor, selection, "the editor picture");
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

// The window opens on a virtual X server of the command's own, never on the
// screen DISPLAY names, which may be too small for it or covered by other
// programs' windows that would take its clicks.
TEST_F (RenderCommand, OpensTheWindowOnItsOwnServerLeavingTheScreenOfDisplayAlone)
{
    std::string whyNot;
    const auto small = VirtualDisplay (smallScreen, whyNot);
    if (small == nullptr)
        GTEST_SKIP() << whyNot;
    DisplayWatch watch (small->Name());

    const auto outcome = RunRenderer ("--tail 0 --algorithm moorer --editor " + Quoted ("editor.png") + " --output "
                                      + Quoted ("out.wav"), "DISPLAY=" + small->Name());
    EXPECT_EQ (outcome.exitCode, 0) << outcome.output;
    EXPECT_TRUE (Path ("out.wav").exists()) << outcome.output;
    ExpectChosen (juce::ImageFileFormat::loadFrom (Path ("editor.png")), selections[3] /* Moorer, Hall */,
                  "the editor picture");
    EXPECT_EQ (watch.Changes(), "") << "the screen DISPLAY names was used";
}

// Renders at once, DISPLAY naming one screen for all: none clicks into
// another's window, and that screen is left alone.
TEST_F (RenderCommand, RendersAtOnceWithoutMeeting)
{
    std::string whyNot;
    const auto shared = VirtualDisplay ({ "-screen", "0", "1024x768x24" }, whyNot);
    if (shared == nullptr)
        GTEST_SKIP() << whyNot;
    DisplayWatch watch (shared->Name());
    WriteWav (Path ("in.wav"), 2, sampleRate, inputLength);

    // Every other reverb of the table: eight, no two alike.
    constexpr int renders = 8;
    std::vector<std::future<Outcome>> outcomes;
    for (int i = 0; i < renders; ++i)
    {
        const auto& selection = selections[2 * i];
        const auto name = std::to_string (i);
        const auto arguments = "--input " + Quoted ("in.wav") + " --output " + Quoted ((name + ".wav").c_str())
                             + " --block " + std::to_string (blockSize) + " --tail 0.1 --algorithm "
                             + selection.algorithmName + " --variant " + selection.variantName + " --editor "
                             + Quoted ((name + ".png").c_str());
        outcomes.push_back (std::async (std::launch::async, [arguments, &shared]
        {
            return RunRenderer (arguments, "DISPLAY=" + shared->Name());
        }));
    }

    const auto input = ReadWav (Path ("in.wav"));
    const int length = inputLength + int (0.1 * sampleRate);
    for (int i = 0; i < renders; ++i)
    {
        const auto& selection = selections[2 * i];
        const auto outcome = outcomes[size_t (i)].get();
        EXPECT_EQ (outcome.exitCode, 0) << selection.reported << ":\n" << outcome.output;
        const auto name = std::to_string (i);
        EXPECT_TRUE (SameSamples (ReadWav (Path ((name + ".wav").c_str())),
                                  RenderedDirectly (selection.algorithm, selection.variant, input, length)))
            << "the render of " << selection.reported << " differs from the processor's alone";
        ExpectChosen (juce::ImageFileFormat::loadFrom (Path ((name + ".png").c_str())), selection,
                      "the editor picture of " + std::string (selection.reported));
    }
    EXPECT_EQ (watch.Changes(), "") << "the screen DISPLAY names was used";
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
