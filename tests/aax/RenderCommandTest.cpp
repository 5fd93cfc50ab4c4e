// The run command's renderer, run as a user runs it: the files it reads and
// writes, what it reports, and how it refuses bad input.

#include "RenderCommandSupport.h"

TEST_F (RenderCommand, RendersAWavFileAtTheSessionRateAndReportsWhatItDid)
{
    WriteWav (Path ("in.wav"), 1, 44100.0, 4410);
    const auto outcome = RunRenderer ("--input " + Quoted ("in.wav") + " --output " + Quoted ("out.wav")
                                      + " --rate 48000 --block 100 --tail 0.25 --set wetKnobValue=30");
    ASSERT_EQ (outcome.exitCode, 0) << outcome.output;

    for (const char* line : { "(resampled from 44100 Hz)", "Sample rate: 48000 Hz, blocks of 100 samples, mono",
                              "wetKnobValue = 30", "File: ", "Duration: 0.35 s (16800 samples", "Peak: ", "RMS: ",
                              "Time taken: ", "Reverb: Schroeder, Four", "Tail: 0.25 s, as --tail asked" })
        EXPECT_NE (outcome.output.find (line), std::string::npos) << line << " missing from:\n" << outcome.output;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (Path ("out.wav").createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->sampleRate, 48000.0);
    EXPECT_EQ (reader->numChannels, 1u);
    EXPECT_EQ (reader->lengthInSamples, 16800);
    EXPECT_EQ (reader->bitsPerSample, 32u);
}

TEST_F (RenderCommand, RendersTheBuiltInSignalInStereo)
{
    const auto outcome = RunRenderer ("--output " + Quoted ("out.wav") + " --rate 22050 --tail 0 --set MasterBypassID=on");
    ASSERT_EQ (outcome.exitCode, 0) << outcome.output;
    EXPECT_NE (outcome.output.find ("stereo, bypassed"), std::string::npos) << outcome.output;
    EXPECT_NE (outcome.output.find ("Duration: 4.00 s"), std::string::npos) << outcome.output;
}

TEST_F (RenderCommand, RefusesBadInputWithAClearMessage)
{
    WriteWav (Path ("three.wav"), 3, 48000.0, 100);
    WriteWav (Path ("empty.wav"), 1, 48000.0, 0);
    WriteWav (Path ("cut.wav"), 2, 48000.0, 1000);
    juce::MemoryBlock cut;
    Path ("cut.wav").loadFileAsData (cut);
    Path ("cut.wav").replaceWithData (cut.getData(), 30); // ends inside its header
    Path ("noise.wav").replaceWithText ("RIFF, but not really");

    struct Case { std::string arguments; int exitCode; const char* message; };
    const Case cases[] = {
        { "--set wet=40", 2, "unknown parameter \"wet\"; the plug-in's parameters are:" },
        { "--set wetKnobValue=400", 2, "\"400\" is no value of wetKnobValue, which takes 0 to 100" },
        { "--set hpfFrequency=high", 2, "is no value of hpfFrequency, which takes 20 to 1000" },
        { "--set MasterBypassID=maybe", 2, "which takes bypass or on" },
        { "--set =3", 2, "--set needs ID=VALUE" },
        { "--input " + Quoted ("missing.wav"), 2, "missing.wav: no such file" },
        { "--input " + Quoted ("noise.wav"), 2, "noise.wav: not a readable WAV file" },
        { "--input " + Quoted ("cut.wav"), 2, "cut.wav: not a readable WAV file" },
        { "--input " + Quoted ("three.wav"), 2, "three.wav: has 3 channels; only mono and stereo can be rendered" },
        { "--input " + Quoted ("empty.wav"), 2, "empty.wav: holds no audio" },
        { "--rate 1000000", 2, "--rate must lie between 8000 and 192000" },
        { "--block 0", 2, "--block must lie between 1 and 16384" },
        { "--tail soon", 2, "--tail needs a number" },
        { "--loud", 2, "unknown option --loud" },
        { "--output " + Quoted ("") , 1, "is a folder" },
    };

    for (const auto& c : cases)
    {
        const auto outcome = RunRenderer (c.arguments + " --tail 0.1");
        EXPECT_EQ (outcome.exitCode, c.exitCode) << c.arguments << ":\n" << outcome.output;
        EXPECT_NE (outcome.output.find (c.message), std::string::npos) << c.arguments << ":\n" << outcome.output;
        EXPECT_EQ (outcome.output.find ("Sanitizer"), std::string::npos) << c.arguments << ":\n" << outcome.output;
    }
}
