// The run command's renderer, run as a user runs it: the files it reads and
// writes, what it reports, and how it refuses bad input.

#include "RenderCommandSupport.h"
#include "WavBytes.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

TEST_F (RenderCommand, RendersAWavFileAtTheSessionRateAndReportsWhatItDid)
{
    // Mono, 44100 Hz, 4410 samples long, which is 0.1 s.
    WriteWav (Path ("in.wav"), 1, 44100.0, 4410);
    // At 48000 Hz the 0.1 s of input becomes 4800 samples, and the 0.25 s tail adds 12000, for
    // 16800 samples (0.35 s) in all.
    const auto outcome = RunRenderer ("--input " + Quoted ("in.wav") + " --output " + Quoted ("out.wav")
                                      + " --rate 48000 --block 100 --tail 0.25 --set wetKnobValue=30");
    ASSERT_EQ (outcome.exitCode, 0) << outcome.output;

    // Each line is found by substring, so their order and the numbers that follow them do not
    // matter.
    for (const char* line : { "(resampled from 44100 Hz)", "Sample rate: 48000 Hz, blocks of 100 samples, mono",
                              "wetKnobValue = 30", "File: ", "Duration: 0.35 s (16800 samples", "Peak: ", "RMS: ",
                              "Time taken: ", "Reverb: Schroeder, Four", "Tail: 0.25 s, as --tail asked" })
        EXPECT_NE (outcome.output.find (line), std::string::npos) << line << " missing from:\n" << outcome.output;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (Path ("out.wav").createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    // The output is written at the session rate given by --rate, not at the input's rate.
    EXPECT_EQ (reader->sampleRate, 48000.0);
    // The input's channel count is kept.
    EXPECT_EQ (reader->numChannels, 1u);
    EXPECT_EQ (reader->lengthInSamples, 16800);
    // Output is always 32-bit, whatever the input's bit depth.
    EXPECT_EQ (reader->bitsPerSample, 32u);
}

TEST_F (RenderCommand, RendersTheBuiltInSignalInStereo)
{
    // Without --input the built-in signal is rendered. With --tail 0 the duration is the signal
    // alone. Bypass shows up in the summary's format line.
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
    // The file is written whole and then cut back to its first 30 bytes, so the header it claims
    // is never complete.
    juce::MemoryBlock cut;
    Path ("cut.wav").loadFileAsData (cut);
    Path ("cut.wav").replaceWithData (cut.getData(), 30); // ends inside its header
    // Starts as a WAV file does but holds no real chunks.
    Path ("noise.wav").replaceWithText ("RIFF, but not really");

    struct Case { std::string arguments; int exitCode; const char* message; };
    // Values are checked strictly. Trailing letters, units, hexadecimal and hex-float spellings,
    // which C's strtod would partly or fully accept, are all refused, and so is a rate with a
    // fraction.
    const Case cases[] = {
        { "--set wet=40", 2, "unknown parameter \"wet\"; the plug-in's parameters, by ID or caption, are:\n"
                             "  MasterBypassID" },
        { "--set wetKnobValue=400", 2, "\"400\" is no value of wetKnobValue, which takes 0 to 100" },
        { "--set hpfFrequency=high", 2, "is no value of hpfFrequency, which takes 20 to 1000" },
        { "--set MasterBypassID=maybe", 2, "which takes bypass or on" },
        { "--set wetKnobValue=40abc", 2, "\"40abc\" is no value of wetKnobValue" },
        { "--set wetKnobValue=0x20", 2, "\"0x20\" is no value of wetKnobValue" },
        { "--set preDelayKnobValue=0.05s", 2, "\"0.05s\" is no value of preDelayKnobValue" },
        { "--set =3", 2, "--set needs ID=VALUE" },
        { "--input " + Quoted ("missing.wav"), 2, "missing.wav: no such file" },
        { "--input " + Quoted ("noise.wav"), 2, "noise.wav: not a readable WAV file" },
        { "--input " + Quoted ("cut.wav"), 2, "cut.wav: not a readable WAV file" },
        { "--input " + Quoted ("three.wav"), 2, "three.wav: has 3 channels; only mono and stereo can be rendered" },
        { "--input " + Quoted ("empty.wav"), 2, "empty.wav: holds no audio" },
        { "--rate 1000000", 2, "--rate must lie between 8000 and 192000" },
        { "--block 0", 2, "--block must lie between 1 and 16384" },
        { "--block 0x20", 2, "--block needs a number, not \"0x20\"" },
        { "--rate 0x1p14", 2, "--rate needs a number" },
        { "--rate 44100.5", 2, "--rate needs a whole number of hertz: a WAV file holds no other" },
        { "--tail soon", 2, "--tail needs a number" },
        { "--loud", 2, "unknown option --loud" },
        { "--output " + Quoted ("") , 2, "is a folder" },
        { "--output ''", 2, "an empty name was given for a file to write" },
        // Taking no writes at an offset, as a file written into must.
        { "--output /proc/self/comm", 2, "/proc/self/comm: cannot be written: Illegal seek" },
        { "--output /proc/version", 2, geteuid() == 0 ? "/proc/version: cannot be written: Illegal seek" : "/proc/version: cannot be written: Permission denied" },
        { "-i a.wav --input b.wav", 2, "--input is given more than once" },
        { "-o a.wav -o b.wav", 2, "--output is given more than once" },
        { "--rate 44100 --rate 48000", 2, "--rate is given more than once" },
        { "--editor a.png --editor b.png", 2, "--editor is given more than once" },
    };

    for (const auto& c : cases)
    {
        // Most of these cases give no --output. The refusal must come before an output would be
        // needed.
        const auto outcome = RunRenderer (c.arguments + " --tail 0.1");
        EXPECT_EQ (outcome.exitCode, c.exitCode) << c.arguments << ":\n" << outcome.output;
        EXPECT_NE (outcome.output.find (c.message), std::string::npos) << c.arguments << ":\n" << outcome.output;
        // A sanitizer report fails the case even when the expected message is also present.
        EXPECT_EQ (outcome.output.find ("Sanitizer"), std::string::npos) << c.arguments << ":\n" << outcome.output;
    }
}

// The run script gives the plug-in itself: its users are shown a usage
// without one. A usage error is its line and where the usage is, so that the
// line is not scrolled away.
TEST_F (RenderCommand, ShowsTheUsageOfTheCommandItWasStartedAs)
{
    // Passed to env. The variable names the command the usage should show; unsetting it makes the
    // usage name the renderer and its PLUGIN argument.
    const std::string byTheScript = "-u DISPLAY AAX_RENDER_COMMAND=scripts/run.sh";
    const std::string byHand = "-u DISPLAY -u AAX_RENDER_COMMAND";
    struct Case { std::string environment; const char* arguments; int exitCode; const char* said; };
    // The second usage line is indented to the width of the first line's prefix: "usage:
    // aax_render " is 18 characters, and "usage: scripts/run.sh " is 22.
    const Case cases[] = {
        { byHand, "--help", 0,
          "usage: aax_render PLUGIN [--input IN.wav] [--output OUT.wav] [--rate HZ] [--block SAMPLES]\n"
          "                  [--tail SECONDS]" },
        { byTheScript, "--help", 0,
          "usage: scripts/run.sh [--input IN.wav] [--output OUT.wav] [--rate HZ] [--block SAMPLES]\n"
          "                      [--tail SECONDS]" },
        { byTheScript, "--loud", 2,
          "error: unknown option --loud\nRun 'scripts/run.sh --help' for the options and the plug-in's parameters.\n" },
        { byHand, "-i", 2, "error: -i needs a value\nRun 'aax_render PLUGIN --help' for the options and the plug-in's parameters.\n" },
    };

    for (const auto& c : cases)
    {
        const auto outcome = RunRenderer (c.arguments, c.environment);
        const auto context = c.environment + " " + c.arguments + ":\n" + outcome.output;
        EXPECT_EQ (outcome.exitCode, c.exitCode) << context;
        // The word PLUGIN must appear exactly when the command was started by hand.
        EXPECT_EQ (outcome.output.find ("PLUGIN") == std::string::npos, c.environment == byTheScript) << context;
        if (c.exitCode == 0)
        {
            EXPECT_NE (outcome.output.find (c.said), std::string::npos) << context;
            for (const char* line : { "  -i, -o, -q, -h\n            short for --input, --output, --quiet and --help\n",
                                      "  128 + N, as a shell reports it, when signal N ended the command (130 for Ctrl-C).\n" })
                EXPECT_NE (outcome.output.find (line), std::string::npos) << line << " missing from " << context;
        }
        else
            EXPECT_EQ (outcome.output, c.said) << context;
    }
}

TEST_F (RenderCommand, DecodesEveryEncodingItReads)
{
    // RF64 keeps its sizes in the ds64 chunk: the RIFF form's, the data's, the frames'.
    const auto rf64Rest = FormatChunk (1, 1, 48000, 16) + Chunk ("data", LittleEndian (0x8000, 2) + LittleEndian (0x4000, 2), 0xffffffffu);
    // The RIFF and data headers hold 0xffffffff. The ds64 body gives the form size as 4 for
    // "WAVE", plus 36 for the ds64 chunk (an 8-byte header and 28 bytes of body), plus the rest.
    // It then gives the data size 4, two frames, and an empty table.
    const auto rf64 = "RF64" + LittleEndian (0xffffffffu, 4) + "WAVE"
                    + Chunk ("ds64", LittleEndian (4 + 36 + rf64Rest.size(), 8) + LittleEndian (4, 8) + LittleEndian (2, 8) + LittleEndian (0, 4))
                    + rf64Rest;

    // A RIFF size too small for the chunks: the format and the audio are
    // read past it, but nothing is read past a whole form.
    const auto formatAndData = FormatChunk (3, 1, 48000, 32) + Chunk ("data", Float32 ({ 0.25f, -0.5f }));
    // The RIFF size is given by the caller, while the chunks that follow stay the same.
    const auto riffTooSmall = [&] (uint64_t size) { return "RIFF" + LittleEndian (size, 4) + "WAVE" + formatAndData; };

    // Interleaved samples; the plug-in, bypassed, hands them on as they are.
    struct Case { const char* name; std::string bytes; int channels; std::vector<float> expected; const char* warning = nullptr; };
    // Unsigned 8-bit samples map as (byte − 128) / 128: 0x00 gives −1, 0x40 gives −0.5 and 0xff
    // gives 127/128. The wider formats are signed, so 0x8000 gives −1 and 0x4000 gives 0.5.
    const Case cases[] = {
        { "8-bit", Riff (FormatChunk (1, 1, 48000, 8) + Chunk ("data", std::string ("\x00\x40\x80\xff", 4))), 1,
          { -1.0f, -0.5f, 0.0f, 127.0f / 128.0f } },
        { "16-bit", Riff (FormatChunk (1, 2, 48000, 16) + Chunk ("data", LittleEndian (0x8000, 2) + LittleEndian (0x4000, 2))), 2,
          { -1.0f, 0.5f } },
        { "24-bit", Riff (FormatChunk (1, 1, 48000, 24) + Chunk ("data", LittleEndian (0x800000, 3) + LittleEndian (0x400000, 3))), 1,
          { -1.0f, 0.5f } },
        { "32-bit", Riff (FormatChunk (1, 1, 48000, 32) + Chunk ("data", LittleEndian (0x80000000u, 4) + LittleEndian (0x40000000, 4))), 1,
          { -1.0f, 0.5f } },
        { "float", Riff (FormatChunk (3, 2, 48000, 32) + Chunk ("data", Float32 ({ 0.25f, -0.75f, 1.5f, 0.0f }))), 2,
          { 0.25f, -0.75f, 1.5f, 0.0f } },
        { "extensible 24-bit", Riff (Chunk ("LIST", "INFO") + ExtensibleFormatChunk (1, 2, 48000, 24)
                                     + Chunk ("data", LittleEndian (0x400000, 3) + LittleEndian (0xc00000, 3))), 2,
          { 0.5f, -0.5f } },
        { "RF64", rf64, 1, { -1.0f, 0.5f } },
        { "RIFF size 0", riffTooSmall (0), 1, { 0.25f, -0.5f },
          "in.wav: its RIFF header claims 0 bytes, too few to hold its chunks; they were read all the same" },
        { "RIFF size ending before the data", riffTooSmall (4 + 24), 1, { 0.25f, -0.5f },
          "in.wav: its RIFF header claims 28 bytes, too few" },
        { "a chunk after a whole RIFF form", Riff (formatAndData) + Chunk ("data", Float32 ({ 1.0f })), 1, { 0.25f, -0.5f } },
        { "two data chunks", Riff (formatAndData + Chunk ("data", Float32 ({ 1.0f, 0.75f, 0.5f }))), 1, { 0.25f, -0.5f },
          "in.wav: holds more than one data chunk; the first is rendered, as other programs read it, and the others are "
          "passed over" },
        { "two data chunks, the second cut short", Riff (formatAndData + Chunk ("data", Float32 ({ 1.0f }), 400)), 1,
          { 0.25f, -0.5f }, "in.wav: holds more than one data chunk" },
    };

    for (const auto& c : cases)
    {
        Write ("in.wav", c.bytes);
        const auto outcome = RunRenderer ("--input " + Quoted ("in.wav") + " --output " + Quoted ("out.wav")
                                          + " --tail 0 --set MasterBypassID=on");
        // Every case here decodes, with or without a warning.
        ASSERT_EQ (outcome.exitCode, 0) << c.name << ":\n" << outcome.output;
        // A message about in.wav appears exactly when the case expects a warning. A chunk found
        // after the whole form must therefore pass silently.
        EXPECT_EQ (outcome.output.find ("in.wav: ") != std::string::npos, c.warning != nullptr) << c.name << ":\n" << outcome.output;
        // An empty string is found at position 0, so this line passes for cases without a warning.
        EXPECT_NE (outcome.output.find (c.warning != nullptr ? c.warning : ""), std::string::npos) << c.name << ":\n" << outcome.output;

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (Path ("out.wav").createInputStream().release(), true));
        ASSERT_NE (reader, nullptr) << c.name;
        // The expected samples are interleaved, so the frame count is their number divided by the
        // channel count.
        const int frames = int (c.expected.size()) / c.channels;
        ASSERT_EQ (reader->numChannels, unsigned (c.channels)) << c.name;
        ASSERT_EQ (reader->lengthInSamples, frames) << c.name;
        juce::AudioBuffer<float> samples (c.channels, frames);
        reader->read (&samples, 0, frames, 0, true, true);
        // Sample i belongs to channel i % channels in frame i / channels. Exact equality holds
        // because the plug-in is bypassed and the output is float.
        for (int i = 0; i < int (c.expected.size()); ++i)
            EXPECT_EQ (samples.getSample (i % c.channels, i / c.channels), c.expected[size_t (i)]) << c.name << ", sample " << i;
    }
}

TEST_F (RenderCommand, RefusesHeadersItCannotDecodeNamingWhatIsWrong)
{
    // The same audio bytes serve every case, so each refusal comes from its header alone.
    const auto data = Pcm16 (96);
    struct Case { const char* name; std::string bytes; std::string arguments; const char* message; };
    // The last argument of FormatBody sets a frame size that disagrees with the channels and bits
    // in the 12-bit and wide-frame cases. A data size of 4800 in mono 16-bit claims 4800 / 2 =
    // 2400 frames.
    const Case cases[] = {
        { "4bit.wav", Riff (FormatChunk (1, 1, 48000, 4) + Chunk ("data", data)), "", "4-bit PCM is unsupported" },
        { "12bit.wav", Riff (Chunk ("fmt ", FormatBody (1, 1, 48000, 12, 2)) + Chunk ("data", data)), "",
          "12-bit PCM is unsupported" },
        { "float16.wav", Riff (FormatChunk (3, 1, 48000, 16) + Chunk ("data", data)), "", "16-bit float is unsupported" },
        { "float64.wav", Riff (FormatChunk (3, 1, 48000, 64) + Chunk ("data", data)), "", "64-bit float is unsupported" },
        { "alaw.wav", Riff (FormatChunk (6, 1, 48000, 8) + Chunk ("data", data)), "", "A-law is unsupported" },
        { "adpcm.wav", Riff (FormatChunk (0x11, 1, 48000, 4) + Chunk ("data", data)), "", "IMA ADPCM is unsupported" },
        { "extensible-mulaw.wav", Riff (ExtensibleFormatChunk (7, 1, 48000, 8) + Chunk ("data", data)), "",
          "mu-law is unsupported" },
        { "extensible-float64.wav", Riff (ExtensibleFormatChunk (3, 1, 48000, 64) + Chunk ("data", data)), "",
          "64-bit float is unsupported" },
        { "bigendian.wav", Riff (FormatChunk (1, 1, 48000, 16) + Chunk ("data", data), "RIFX"), "",
          "big-endian (RIFX) WAV is unsupported" },
        { "wideframes.wav", Riff (Chunk ("fmt ", FormatBody (1, 2, 48000, 16, 8)) + Chunk ("data", data)), "",
          "frames of 8 bytes for 2 channels of 16 bits are unsupported" },
        { "norate.wav", Riff (FormatChunk (1, 1, 0, 16) + Chunk ("data", data)), "", "its header gives a sample rate of 0 Hz" },
        { "hugerate.wav", Riff (FormatChunk (1, 1, 0xffffffffu, 16) + Chunk ("data", data)), "",
          "its sample rate of 4294967295 Hz is outside" },
        { "nochannels.wav", Riff (FormatChunk (1, 0, 48000, 16) + Chunk ("data", data)), "", "has 0 channels" },
        { "shortformat.wav", Riff (Chunk ("fmt ", FormatBody (1, 1, 48000, 16, 2).substr (0, 12)) + Chunk ("data", data)), "",
          "not a readable WAV file (its format chunk of 12 bytes is too short)" },
        { "hugechunk.wav", Riff (Chunk ("LIST", "INFO", 0xfffffff0u) + FormatChunk (1, 1, 48000, 16) + Chunk ("data", data)),
          "", "not a readable WAV file (its \"LIST\" chunk claims 4294967280 bytes; the file ends 228 bytes into it)" },
        { "nodata.wav", Riff (FormatChunk (1, 1, 48000, 16)), "", "not a readable WAV file (no data chunk)" },
        { "noformat.wav", Riff (Chunk ("data", data)), "", "not a readable WAV file (no format chunk)" },
        { "nothingthere.wav", Riff (FormatChunk (1, 1, 48000, 16) + Chunk ("data", "", 4800)), "",
          "holds no audio: its header claims 2400 frames, but its data ends before the first" },
        { "emptydata.wav", Riff (FormatChunk (1, 1, 48000, 16) + Chunk ("data", "") + Chunk ("LIST", "INFO")), "",
          "holds no audio: its data chunk is empty\n" },
        { "lonebyte.wav", Riff (FormatChunk (1, 1, 48000, 8) + Chunk ("data", "", 0)) + "\x80", "",
          "holds no audio: its data chunk is empty, and 1 byte follows it that no whole chunk holds\n" },
        { "lessthanaframe.wav", Riff (FormatChunk (1, 2, 48000, 16) + Chunk ("data", "\x01\x02")), "", "holds no audio\n" },
    };

    for (const auto& c : cases)
    {
        Write (c.name, c.bytes);
        // ExpectRefused also checks that no output file is written and that nothing reports having
        // rendered.
        ExpectRefused ("--input " + Quoted (c.name) + " " + c.arguments, 2, std::string (c.name) + ": " + c.message);
    }
}

TEST_F (RenderCommand, RendersTheFramesATruncatedFileHoldsAndSaysWhatIsMissing)
{
    // Each case gives the expected warning, the duration line and the number of frames written.
    struct Case { std::string bytes; const char* warning; const char* duration; int frames; };
    const Case cases[] = {
        // Cut inside its data: a frame and a half of 4800.
        { Riff (FormatChunk (1, 2, 48000, 16) + Chunk ("data", Pcm16 (4803), 4800 * 4)),
          "its header claims 4800 frames (0.10 s), but the file holds 2401 (0.05 s); rendering those",
          "Duration: 0.05 s (2401 samples", 2401 },
        // A data size no file of this length can hold.
        { Riff (FormatChunk (1, 1, 48000, 16) + Chunk ("data", Pcm16 (480), 0xfffffff0u)),
          "its header claims 2147483640 frames (44739.24 s), but the file holds 480 (0.01 s); rendering those",
          "Duration: 0.01 s (480 samples", 480 },
    };

    for (const auto& c : cases)
    {
        // Each case overwrites the same file, so nothing is left over from the case before.
        Write ("cut.wav", c.bytes);
        // With --tail 0 the output holds only the frames read.
        const auto outcome = RunRenderer ("--input " + Quoted ("cut.wav") + " --output " + Quoted ("out.wav") + " --tail 0");
        ASSERT_EQ (outcome.exitCode, 0) << outcome.output;
        for (const char* line : { c.warning, c.duration, "Rendered " })
            EXPECT_NE (outcome.output.find (line), std::string::npos) << line << " missing from:\n" << outcome.output;
        // The summary's file line must also mark the input as cut short, not only the warning.
        EXPECT_NE (outcome.output.find ("cut.wav (cut short"), std::string::npos) << outcome.output;

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (Path ("out.wav").createInputStream().release(), true));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->lengthInSamples, c.frames);
    }
}

// A writer that streams leaves a placeholder for the data's size; bytes
// after a size it did give are left unread, and said to be.
TEST_F (RenderCommand, ReadsAudioOfALengthItsHeaderDoesNotKnowToTheEndAndSaysWhatItLeavesUnread)
{
    const auto format = FormatChunk (1, 2, 48000, 16);
    const auto audio = Pcm16 (2 * 480);
    // Twelve bytes: an 8-byte header and "INFO", which is three stereo 16-bit frames of four bytes
    // each.
    const auto list = Chunk ("LIST", "INFO"); // 3 frames' worth
    const auto streamed = [&] (uint32_t riffSize, uint32_t dataSize, const std::string& after)
    {
        // The RIFF and data sizes are written as given. With 0x7ffff024 and 0x7ffff000, the
        // difference of 36 covers "WAVE", the format chunk and the data chunk's header.
        return "RIFF" + LittleEndian (riffSize, 4) + "WAVE" + format + Chunk ("data", audio, dataSize) + after;
    };

    struct Case { const char* name; std::string bytes; int frames; const char* warning = nullptr; };
    // In the case that claims half the audio, the data size of 960 bytes is 240 frames, and the
    // other 240 are reported as unread. In the case of bytes after a chunk after the audio, the 5
    // trailing bytes hold one whole 4-byte frame. In the last two cases the extra bytes lie after
    // the form that Riff builds, and no warning is expected.
    const Case cases[] = {
        { "0x7ffff000, as sox writes to a pipe", streamed (0x7ffff024, 0x7ffff000, ""), 480 },
        { "0xffffffff", streamed (0xffffffff, 0xffffffff, ""), 480 },
        // The claimed size runs past the LIST chunk: it is read as audio, as sox reads it.
        { "0x7ffff000, then a LIST chunk", streamed (0x7ffff024, 0x7ffff000, list), 483 },
        { "0xffffffff, then a LIST chunk", streamed (0xffffffff, 0xffffffff, list), 483 },
        { "0xffffffff, with a RIFF size of 0", streamed (0, 0xffffffff, ""), 480,
          "in.wav: its RIFF header claims 0 bytes, too few to hold its chunks; they were read all the same" },
        { "half the audio claimed", Riff (format + Chunk ("data", audio, 2 * 480)), 240,
          "in.wav: after its last chunk, the file holds 240 frames (0.01 s) that no chunk claims, left unread" },
        { "bytes after a chunk after the audio", Riff (format + Chunk ("data", audio) + list + std::string (5, '\x11')), 480,
          "in.wav: after its last chunk, the file holds 1 frame (0.00 s) that no chunk claims, left unread" },
        { "a lone byte after 8-bit audio",
          Riff (FormatChunk (1, 1, 48000, 8) + Chunk ("data", std::string (480, '\x80'))) + "\x80", 480 },
        { "less than a frame after the audio", Riff (format + Chunk ("data", audio)) + "\x11\x11\x11", 480 },
    };

    for (const auto& c : cases)
    {
        Write ("in.wav", c.bytes);
        const auto outcome = RunRenderer ("--input " + Quoted ("in.wav") + " --output " + Quoted ("out.wav") + " --tail 0");
        ASSERT_EQ (outcome.exitCode, 0) << c.name << ":\n" << outcome.output;
        // Every case here lasts 0.01 s, so only the sample count tells them apart.
        const auto duration = "Duration: 0.01 s (" + std::to_string (c.frames) + " samples";
        EXPECT_NE (outcome.output.find (duration), std::string::npos) << c.name << ":\n" << outcome.output;
        // A warning appears exactly when the case names one.
        EXPECT_EQ (outcome.output.find ("warning") != std::string::npos, c.warning != nullptr)
            << c.name << ":\n" << outcome.output;
        EXPECT_NE (outcome.output.find (c.warning != nullptr ? c.warning : ""), std::string::npos)
            << c.name << ":\n" << outcome.output;
        // The output must hold exactly the frames that were read.
        EXPECT_EQ (ReadWav (Path ("out.wav")).getNumSamples(), c.frames) << c.name;
    }
}

// A data size of 0 is an empty file's, as other programs read it: whatever
// follows, be it noise, a tag or text, is never rendered at full scale, and
// the message says that something follows.
TEST_F (RenderCommand, RefusesAnEmptyDataChunkWhateverFollowsIt)
{
    std::string noise (96000, '\0');
    // A fixed seed keeps the noise the same on every run.
    juce::Random random (29);
    for (auto& byte : noise)
        byte = char (random.nextInt (256));
    // 2048 bytes in all: three letters, seven header bytes and 2038 zeros.
    const auto id3 = "ID3" + std::string ("\x03\x00\x00\x00\x00\x0f\x76", 7) + std::string (2038, '\0'); // 2 KB
    std::string text;
    while (text.size() < 3100)
        text += "Recorded in the small hall, second take. ";
    // Cut to exactly 3100 bytes, the count the message must give.
    text.resize (3100);
    const auto emptyData = Chunk ("data", "");

    struct Case { const char* name; std::string bytes; const char* arguments; std::string message; };
    // The list case claims 200 bytes but holds 8, so its 16 bytes are not a whole chunk. The audio
    // cases carry 960 16-bit samples, which is 1920 bytes. In the chunks case the LIST and data
    // chunks are whole and are counted out, leaving only the 5 loose bytes.
    const Case cases[] = {
        { "noise16.wav", Riff (FormatChunk (1, 1, 48000, 16) + emptyData + noise), "--set dry/wet=0",
          "its data chunk is empty, and 96000 bytes follow it that no whole chunk holds" },
        { "noisefloat.wav", Riff (FormatChunk (3, 1, 48000, 32) + emptyData + noise), "--set dry/wet=0",
          "its data chunk is empty, and 96000 bytes follow it that no whole chunk holds" },
        { "noise44k.wav", Riff (FormatChunk (3, 1, 44100, 32) + emptyData + noise), "--rate 48000",
          "its data chunk is empty, and 96000 bytes follow it that no whole chunk holds" },
        { "id3.wav", Riff (FormatChunk (1, 2, 48000, 16) + emptyData + id3), "",
          "its data chunk is empty, and 2048 bytes follow it that no whole chunk holds" },
        { "text.wav", Riff (FormatChunk (1, 2, 48000, 16) + emptyData + text), "",
          "its data chunk is empty, and 3100 bytes follow it that no whole chunk holds" },
        { "list.wav", Riff (FormatChunk (1, 2, 48000, 16) + emptyData + Chunk ("LIST", "INFOISFT", 200)), "",
          "its data chunk is empty, and 16 bytes follow it that no whole chunk holds" },
        // Once read to the file's end as a placeholder of a writer that streams.
        { "audio.wav", Riff (FormatChunk (1, 2, 48000, 16) + Chunk ("data", Pcm16 (2 * 480), 0)), "",
          "its data chunk is empty, and 1920 bytes follow it that no whole chunk holds" },
        { "riff0.wav", "RIFF" + LittleEndian (0, 4) + "WAVE" + FormatChunk (1, 2, 48000, 16) + Chunk ("data", Pcm16 (2 * 480), 0),
          "", "its data chunk is empty, and 1920 bytes follow it that no whole chunk holds" },
        // What follows in whole chunks is counted out.
        { "chunks.wav", Riff (FormatChunk (1, 2, 48000, 16) + emptyData + Chunk ("LIST", "INFO") + Chunk ("data", Pcm16 (2))
                              + std::string (5, '\x11')), "",
          "its data chunk is empty, and 5 bytes follow it that no whole chunk holds" },
    };

    for (const auto& c : cases)
    {
        Write (c.name, c.bytes);
        // The trailing newline requires the message to end there, with nothing more on its line.
        ExpectRefused ("--input " + Quoted (c.name) + " " + c.arguments, 2,
                       std::string (c.name) + ": holds no audio: " + c.message + "\n");
    }
}

TEST_F (RenderCommand, RefusesAnOutputThatIsTheInputOrNoFileBeforeWritingAnything)
{
    // The input whose bytes must be unchanged at the end.
    WriteWav (Path ("in.wav"), 1, 48000.0, 480);
    juce::MemoryBlock input;
    Path ("in.wav").loadFileAsData (input);
    Path ("sub").createDirectory();
    // Paths spelled as given, not tidied.
    const auto at = [this] (const std::string& name) { return folder.getFile().getFullPathName().toStdString() + "/" + name; };
    // A link to the input must be recognised as the input.
    ASSERT_EQ (symlink (at ("in.wav").c_str(), at ("link.wav").c_str()), 0);
    // A hard link shares the input's file, so it must be refused as the input even though its name
    // differs.
    ASSERT_EQ (link (at ("in.wav").c_str(), at ("hard.wav").c_str()), 0);
    // A named pipe is not a regular file.
    ASSERT_EQ (mkfifo (at ("fifo.wav").c_str(), 0600), 0);
    ASSERT_EQ (symlink ("/proc/self/fd/1", at ("stdout.wav").c_str()), 0); // standard output: the test's pipe
    // Points at a file that is never created.
    ASSERT_EQ (symlink (at ("nowhere.wav").c_str(), at ("dangling.wav").c_str()), 0);
    // Points at itself, so resolving it runs into too many levels of links.
    ASSERT_EQ (symlink (at ("loop.wav").c_str(), at ("loop.wav").c_str()), 0);
    // Creating a device usually needs privileges, so the device case runs only when this succeeds.
    const bool haveDevice = mknod (at ("null.wav").c_str(), S_IFCHR | 0666, makedev (1, 3)) == 0;

    struct Case { std::string output; const char* message; };
    std::vector<Case> cases {
        { "in.wav", "is the input file" },
        { "sub/../in.wav", "is the input file" },
        { "link.wav", "is the input file" },
        { "hard.wav", "is the input file" },
        { "fifo.wav", "is not a regular file" },
        { "stdout.wav", "is not a regular file" },
        { "sub", "is a folder" },
        { "dangling.wav", "is a link to a file that does not exist" },
        { "loop.wav", "cannot be written: Too many levels of symbolic links" },
        { "missing/out.wav", "cannot be written: there is no folder" },
        { "in.wav/out.wav", "cannot be written: there is no folder" },
    };
    if (haveDevice)
        cases.push_back ({ "null.wav", "is not a regular file" });

    for (const auto& c : cases)
    {
        // Quoted, because the folder's path may hold spaces.
        const auto output = "'" + at (c.output) + "'";
        // A setting the plug-in refuses: the output is checked before the plug-in is even loaded.
        const auto outcome = RunRenderer ("--input " + Quoted ("in.wav") + " --output " + output + " --tail 0.1 --set wet=1");
        EXPECT_EQ (outcome.exitCode, 2) << c.output << ":\n" << outcome.output;
        // The message names the output as it was spelled, followed by the reason.
        EXPECT_NE (outcome.output.find (c.output + ": " + c.message), std::string::npos) << c.output << ":\n" << outcome.output;
    }

    juce::MemoryBlock after;
    Path ("in.wav").loadFileAsData (after);
    EXPECT_EQ (after, input) << "the input was changed";
    struct stat info {};
    // Each special file must still be the same kind of thing afterwards, not replaced by a regular
    // file.
    EXPECT_TRUE (lstat (at ("link.wav").c_str(), &info) == 0 && S_ISLNK (info.st_mode));
    EXPECT_TRUE (lstat (at ("fifo.wav").c_str(), &info) == 0 && S_ISFIFO (info.st_mode));
    EXPECT_TRUE (lstat (at ("stdout.wav").c_str(), &info) == 0 && S_ISLNK (info.st_mode));
    EXPECT_TRUE (lstat (at ("dangling.wav").c_str(), &info) == 0 && S_ISLNK (info.st_mode));
    EXPECT_TRUE (! haveDevice || (lstat (at ("null.wav").c_str(), &info) == 0 && S_ISCHR (info.st_mode)));
    // in.wav, sub, link, hard, fifo, stdout, dangling and loop make 8 entries, plus null.wav when
    // it was created. Any other entry is something the command left behind.
    EXPECT_EQ (folder.getFile().getNumberOfChildFiles (juce::File::findFilesAndDirectories), haveDevice ? 9 : 8)
        << "a file was left behind";
}

TEST_F (RenderCommand, WritesThroughALinkToAnotherFile)
{
    WriteWav (Path ("in.wav"), 1, 48000.0, 480);
    Path ("target.wav").replaceWithText ("old");
    // A relative target, resolved from the link's own folder.
    ASSERT_EQ (symlink ("target.wav", Path ("out.wav").getFullPathName().toRawUTF8()), 0);

    const auto outcome = RunRenderer ("--input " + Quoted ("in.wav") + " --output " + Quoted ("out.wav") + " --tail 0");
    ASSERT_EQ (outcome.exitCode, 0) << outcome.output;
    EXPECT_TRUE (Path ("out.wav").isSymbolicLink()) << "the link was replaced";
    // 480 float samples fill 1920 bytes, so anything larger holds the render and not the text
    // "old".
    EXPECT_GT (Path ("target.wav").getSize(), 480 * 4) << "the file it links to was not written";
}

TEST_F (RenderCommand, RefusesInputThatIsNotARegularFile)
{
    // A pipe that nobody writes to; refusing it up front keeps the renderer from waiting on it.
    ASSERT_EQ (mkfifo (Path ("fifo.wav").getFullPathName().toRawUTF8(), 0600), 0);
    ExpectRefused ("--input " + Quoted ("fifo.wav"), 2,
                   "fifo.wav: is not a regular file; the command reads and writes files only: write it to a file first");
}

// "-" is standard input or output to other tools, and a name may promise a
// format: neither is taken for a file of that name, or written in another
// format. Run in the test's folder, where a file named so would be left.
TEST_F (RenderCommand, RefusesStandardStreamsAndNamesOfOtherFormats)
{
    WriteWav (Path ("in.wav"), 1, 48000.0, 480);
    // The -C option of env runs the renderer inside the test folder, so relative names resolve
    // there.
    const auto here = "-u DISPLAY -C " + Quoted ("");
    const std::string input = "files only, not standard input; write it to a file first";
    const std::string output = "files only, not standard output; give the name of a file to write";
    const std::string wav = "names another format; the command writes 32-bit float WAV files only";
    const std::string png = "names another format; the command writes PNG pictures only";

    struct Case { const char* arguments; std::string message; };
    // Extensions are matched without regard to case and reported in lower case, and only the last
    // one counts, as in a.wav.aiff.
    const Case cases[] = {
        { "--input -", "--input -: the command reads and writes " + input },
        { "-i -", "--input -: the command reads and writes " + input },
        { "--input in.wav --load-preset -", "--load-preset -: the command reads and writes " + input },
        { "--input in.wav --output -", "--output -: the command reads and writes " + output },
        { "--input in.wav -o -", "--output -: the command reads and writes " + output },
        { "--input in.wav --save-preset -", "--save-preset -: the command reads and writes " + output },
        { "--input in.wav --output out.mp3", "--output out.mp3: .mp3 " + wav },
        { "--input in.wav --output sub/OUT.Flac", "--output sub/OUT.Flac: .flac " + wav },
        { "--input in.wav --output out.w64", "--output out.w64: .w64 " + wav },
        { "--input in.wav --output a.wav.aiff", "--output a.wav.aiff: .aiff " + wav },
        { "--input in.wav --editor pic.jpg", "--editor pic.jpg: .jpg " + png },
        { "--input in.wav --diagram plate.TIFF", "--diagram plate.TIFF: .tiff " + png },
    };

    for (const auto& c : cases)
    {
        const auto outcome = RunRenderer (std::string (c.arguments) + " --tail 0", here);
        EXPECT_EQ (outcome.exitCode, 2) << c.arguments << ":\n" << outcome.output;
        EXPECT_NE (outcome.output.find ("error: " + c.message + "\n"), std::string::npos) << c.arguments << ":\n" << outcome.output;
        // Any entry other than the input means a refused case still created a file.
        for (const auto& left : folder.getFile().findChildFiles (juce::File::findFilesAndDirectories, false))
            if (left.getFileName() != "in.wav")
                ADD_FAILURE() << c.arguments << ": wrote " << left.getFileName();
    }

    // Names that promise no other format are written as they are given.
    for (const char* name : { "render", "take.final", "out.WAV", "-out" })
    {
        // The "./" prefix keeps "-out" from being read as an option.
        const auto outcome = RunRenderer ("--input in.wav --tail 0 --output ./" + std::string (name), here);
        EXPECT_EQ (outcome.exitCode, 0) << name << ":\n" << outcome.output;
        EXPECT_TRUE (Path (name).existsAsFile()) << name;
    }
}

// Bypassed, the plug-in hands its input on as it is: what comes out is what
// was read.
TEST_F (RenderCommand, ReadsSamplesNoAudioHoldsAsSilenceAndSaysHowMany)
{
    // Non-finite values, and values whose magnitude is above 1e5, are written as silence. Exactly
    // ±1e5 is kept.
    const float nan = std::numeric_limits<float>::quiet_NaN(), infinity = std::numeric_limits<float>::infinity();
    struct Case { const char* name; std::vector<float> samples; int channels; std::vector<float> read; const char* count; const char* said; };
    // The expected read values are interleaved. In the stereo case, −infinity and 1.5e5 become 0,
    // while 1e5 and −1e5 pass through.
    const Case cases[] = {
        { "nan.wav", { 0.1f, nan, 0.2f, 0.0f }, 1, { 0.1f, 0.0f, 0.2f, 0.0f },
          "1 sample", " is not finite or above 1e5 and was rendered as silence\n" },
        { "loud.wav", { 0.1f, 0.1f, -infinity, 1.5e5f, 1.0e5f, -1.0e5f }, 2, { 0.1f, 0.1f, 0.0f, 0.0f, 1.0e5f, -1.0e5f },
          "2 samples", " are not finite or above 1e5 and were rendered as silence\n" },
    };

    for (const auto& c : cases)
    {
        // Written as 32-bit float, so the chosen values reach the reader exactly.
        Write (c.name, Riff (FormatChunk (3, c.channels, 48000, 32) + Chunk ("data", Float32 (c.samples))));
        const auto outcome = RunRenderer ("--input " + Quoted (c.name) + " --output " + Quoted ("out.wav")
                                          + " --tail 0 --set MasterBypassID=on");
        ASSERT_EQ (outcome.exitCode, 0) << c.name << ":\n" << outcome.output;
        // The count agrees in number with its verb, and the file is named by its full path.
        const auto warning = "warning: " + std::string (c.count) + " of " + Path (c.name).getFullPathName().toStdString() + c.said;
        EXPECT_NE (outcome.output.find (warning), std::string::npos) << c.name << ":\n" << outcome.output;

        const auto read = ReadWav (Path ("out.wav"));
        ASSERT_EQ (read.getNumChannels(), c.channels) << c.name;
        for (size_t i = 0; i < c.read.size(); ++i)
            EXPECT_EQ (read.getSample (int (i) % c.channels, int (i) / c.channels), c.read[i]) << c.name << ", sample " << i;
    }
}

TEST_F (RenderCommand, SaysWhyALevelIsMinusInfinity)
{
    // WriteWav places its click only when there are more than 10 samples, so these 10 are all
    // zero.
    WriteWav (Path ("silence.wav"), 2, 48000.0, 10); // too short for the click at sample 10
    // Bypassed, with a short tail, so every output sample stays zero.
    const auto outcome = RunRenderer ("--input " + Quoted ("silence.wav") + " --output " + Quoted ("out.wav")
                                      + " --tail 0.01 --set MasterBypassID=on");
    ASSERT_EQ (outcome.exitCode, 0) << outcome.output;
    for (const char* line : { "Peak: -inf dBFS (every sample is zero)\n", "RMS: -inf dBFS (every sample is zero)\n" })
        EXPECT_NE (outcome.output.find (line), std::string::npos) << line << " missing from:\n" << outcome.output;
}
