// What the run command says about what it rendered: the reverb, the tail it
// chose, and a warning when the output goes above full scale; and the files
// it will not write over one another or over what it reads.

#include "RenderCommandSupport.h"

#include <unistd.h>

// Runs the renderer as a separate command through the shared RenderCommand fixture and checks what
// it prints and which files it leaves. The first two tests read the summary: the reverb a new
// instance uses, the tail measured until the output stays below -90 dBFS, and a warning for a peak
// above full scale. The others give outputs that name one file, directly or through symbolic
// links, or that name a file the command reads, and expect exit code 2, the matching message and
// nothing written.
TEST_F (RenderCommand, RendersTheWholeTailOfTheDefaultReverb)
{
    constexpr double sampleRate = 48000.0;
    constexpr int inputLength = 4096;
    WriteWav (Path ("in.wav"), 2, sampleRate, inputLength);

    const auto outcome = RunRenderer ("--input " + Quoted ("in.wav") + " --output " + Quoted ("out.wav"));
    ASSERT_EQ (outcome.exitCode, 0) << outcome.output;
    EXPECT_NE (outcome.output.find ("Reverb: Schroeder, Four (a new instance's"), std::string::npos) << outcome.output;
    EXPECT_NE (outcome.output.find (" s, until the output had stayed below -90 dBFS for 100 ms"), std::string::npos)
        << outcome.output;
    EXPECT_EQ (outcome.output.find ("warning"), std::string::npos) << outcome.output;

    const double tail = ReportedTail (outcome.output);
    EXPECT_GT (tail, 2.0) << "the tail ends before the reverb has died away:\n" << outcome.output;
    // The written length must match the reported tail within 0.005 s, 240 frames at 48 kHz: a tail
    // of 2.5 s gives 4096 + 120000 = 124096 frames, so 123856 to 124336 pass.
    EXPECT_NEAR (ReadWav (Path ("out.wav")).getNumSamples(), inputLength + tail * sampleRate, 0.005 * sampleRate)
        << "the tail the summary reports is not the one written:\n" << outcome.output;
}

TEST_F (RenderCommand, WarnsWhenTheOutputGoesAboveFullScale)
{
    // A float file may hold more than full scale; bypassed, it comes out so.
    juce::AudioBuffer<float> loud (1, 100);
    loud.clear();
    // A single sample of 2.0 peaks at 20 log10(2), about 6.02 dBFS, the figure the warning must
    // name.
    loud.setSample (0, 50, 2.0f);
    WriteWav (Path ("loud.wav"), loud, 48000.0, 32);

    const auto outcome = RunRenderer ("--input " + Quoted ("loud.wav") + " --output " + Quoted ("out.wav")
                                      + " --set MasterBypassID=on --tail 0.01");
    ASSERT_EQ (outcome.exitCode, 0) << outcome.output;
    EXPECT_NE (outcome.output.find ("warning: the output peaks at 6.02 dBFS, above full scale"), std::string::npos)
        << outcome.output;
    // With --tail given, the summary names that length instead of measuring one.
    EXPECT_NE (outcome.output.find ("Tail: 0.01 s, as --tail asked"), std::string::npos) << outcome.output;
}

TEST_F (RenderCommand, RefusesToWriteTwoOfItsFilesToOne)
{
    struct Case { std::string arguments; const char* message; };
    const Case cases[] = {
        { "--output " + Quoted ("a") + " --editor " + Quoted ("a"), "--output and --editor name the same file" },
        { "--editor " + Quoted ("a") + " --diagram " + Quoted ("a"), "--editor and --diagram name the same file" },
        { "--output " + Quoted ("a") + " --save-preset " + Quoted ("a"), "--output and --save-preset name the same file" },
    };

    for (const auto& c : cases)
    {
        // Each case names its files at the top level, so no earlier case's output is there to be
        // reused.
        const auto outcome = RunRenderer (c.arguments + " --tail 0");
        EXPECT_EQ (outcome.exitCode, 2) << c.arguments << ":\n" << outcome.output;
        EXPECT_NE (outcome.output.find (c.message), std::string::npos) << c.arguments << ":\n" << outcome.output;
        // The clash is found before anything is written, so even the first of the two names must
        // not exist.
        EXPECT_FALSE (Path ("a").exists()) << c.arguments;
    }
}

TEST_F (RenderCommand, RefusesToWriteTwoOfItsFilesToOneThroughALink)
{
    Path ("old.wav").replaceWithText ("kept");
    Path ("sub").createDirectory();
    const auto at = [this] (const char* name) { return Path (name).getFullPathName().toStdString(); };
    // link.preset and old.wav differ as names but reach one file, so names alone cannot show the
    // clash; the links must be resolved.
    ASSERT_EQ (symlink (at ("old.wav").c_str(), at ("link.preset").c_str()), 0);
    // Through this link, sub/a.png and folder/a.png are the same file.
    ASSERT_EQ (symlink (at ("sub").c_str(), at ("folder").c_str()), 0);

    struct Case { std::string arguments; const char* message; };
    const Case cases[] = {
        { "--output " + Quoted ("old.wav") + " --save-preset " + Quoted ("link.preset"),
          "--output and --save-preset name the same file" },
        { "--output " + Quoted ("out.wav") + " --editor " + Quoted ("sub/a.png") + " --diagram " + Quoted ("folder/a.png"),
          "--editor and --diagram name the same file" },
    };

    for (const auto& c : cases)
    {
        const auto outcome = RunRenderer (c.arguments + " --tail 0");
        EXPECT_EQ (outcome.exitCode, 2) << c.arguments << ":\n" << outcome.output;
        EXPECT_NE (outcome.output.find (c.message), std::string::npos) << c.arguments << ":\n" << outcome.output;
    }

    // The refused render must not have written through the link onto old.wav.
    EXPECT_EQ (Path ("old.wav").loadFileAsString(), "kept");
    EXPECT_FALSE (Path ("sub/a.png").exists()) << "a picture was written";
}

TEST_F (RenderCommand, RefusesToWriteOverTheFilesItReadsBeforeDoingAnything)
{
    WriteWav (Path ("in.wav"), 1, 48000.0, 480);
    // The text is no preset, so a run that read it before checking its outputs would stop with
    // some other message than the one expected.
    Path ("p.preset").replaceWithText ("not read: the outputs are checked first");

    struct Case { std::string arguments; std::string message; };
    const Case cases[] = {
        { "--editor " + Quoted ("in.wav"), "in.wav: is the input file" },
        { "--diagram " + Quoted ("in.wav"), "in.wav: is the input file" },
        { "--save-preset " + Quoted ("in.wav"), "in.wav: is the input file" },
        { "--editor " + Quoted ("p.preset") + " --load-preset " + Quoted ("p.preset"), "p.preset: is the preset it loads" },
    };

    for (const auto& c : cases)
    {
        const auto outcome = RunRenderer ("--input " + Quoted ("in.wav") + " --output " + Quoted ("out.wav") + " --tail 0 "
                                          + c.arguments);
        EXPECT_EQ (outcome.exitCode, 2) << c.arguments << ":\n" << outcome.output;
        EXPECT_NE (outcome.output.find (c.message), std::string::npos) << c.arguments << ":\n" << outcome.output;
        // No mention of the window means the refusal came before the editor was opened.
        EXPECT_EQ (outcome.output.find ("window"), std::string::npos) << c.arguments << ": the window was opened";
        EXPECT_FALSE (Path ("out.wav").exists()) << c.arguments;
    }

    // Still 480 frames: no refused run wrote over the input.
    EXPECT_EQ (ReadWav (Path ("in.wav")).getNumSamples(), 480) << "the input was changed";
    EXPECT_EQ (Path ("p.preset").loadFileAsString(), "not read: the outputs are checked first");
}
