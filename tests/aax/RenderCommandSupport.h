#pragma once

// The run command's renderer run as a user runs it, in a folder of its own
// for the files it reads and writes.

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <sys/wait.h>

struct Outcome
{
    int exitCode;
    std::string output; // standard output and error together
};

// `environment` as env takes it; by default without DISPLAY, so that the
// desktop of whoever runs the tests is out of its reach.
inline Outcome RunRenderer (const std::string& arguments, const std::string& environment = "-u DISPLAY")
{
    const auto command = "env " + environment + " " + AAX_RENDER_PATH + " " + VELMORA_BUNDLE_PATH + " "
                         + arguments + " 2>&1";
    std::unique_ptr<FILE, int (*) (FILE*)> pipe (popen (command.c_str(), "r"), pclose);
    Outcome outcome { -1, {} };
    if (pipe == nullptr)
        return outcome;

    char buffer[512];
    while (std::fgets (buffer, sizeof (buffer), pipe.get()) != nullptr)
        outcome.output += buffer;

    const int status = pclose (pipe.release());
    outcome.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    return outcome;
}

// Writes the samples with that many bits: 32 are float.
inline void WriteWav (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate, int bits)
{
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (
        file.createOutputStream().release(), sampleRate, unsigned (samples.getNumChannels()), bits, {}, 0));
    ASSERT_NE (writer, nullptr);
    writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples());
}

// Writes 16-bit samples, silent but for 0.5 at sample 10 of every channel.
inline void WriteWav (const juce::File& file, int channels, double sampleRate, int numSamples)
{
    juce::AudioBuffer<float> samples (channels, numSamples);
    samples.clear();
    for (int channel = 0; channel < channels && numSamples > 10; ++channel)
        samples.setSample (channel, 10, 0.5f);
    WriteWav (file, samples, sampleRate, 16);
}

// Stereo silence but for 10 ms of noise (up to 0.5) at its very end, at 48 kHz.
inline juce::AudioBuffer<float> NoiseAtTheEnd (int length)
{
    juce::AudioBuffer<float> samples (2, length);
    samples.clear();
    juce::Random random (7);
    for (int i = std::max (0, length - 480); i < length; ++i)
        for (int channel = 0; channel < 2; ++channel)
            samples.setSample (channel, i, random.nextFloat() - 0.5f);
    return samples;
}

// The samples of a WAV file; no channels when it cannot be read.
inline juce::AudioBuffer<float> ReadWav (const juce::File& file)
{
    juce::AudioBuffer<float> samples;
    auto stream = file.createInputStream();
    if (stream == nullptr)
        return samples;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));
    if (reader != nullptr)
    {
        samples.setSize (int (reader->numChannels), int (reader->lengthInSamples));
        reader->read (&samples, 0, int (reader->lengthInSamples), 0, true, true);
    }
    return samples;
}

// Seconds of tail the summary reports; -1 without one.
inline double ReportedTail (const std::string& output)
{
    std::smatch match;
    return std::regex_search (output, match, std::regex ("Tail: ([0-9.]+) s")) ? std::stod (match[1]) : -1.0;
}

class RenderCommand : public testing::Test
{
protected:
    juce::File Path (const char* name) const { return folder.getFile().getChildFile (name); }
    std::string Quoted (const char* name) const { return "'" + Path (name).getFullPathName().toStdString() + "'"; }
    void Write (const char* name, const std::string& bytes) const { Path (name).replaceWithData (bytes.data(), bytes.size()); }

    // Expects the command to fail with the message, writing no output.
    void ExpectRefused (const std::string& arguments, int exitCode, const std::string& message) const
    {
        Path ("out.wav").deleteFile();
        const auto outcome = RunRenderer (arguments + " --output " + Quoted ("out.wav") + " --tail 0.1");
        EXPECT_EQ (outcome.exitCode, exitCode) << arguments << ":\n" << outcome.output;
        EXPECT_NE (outcome.output.find (message), std::string::npos) << arguments << ":\n" << outcome.output;
        EXPECT_EQ (outcome.output.find ("Rendered"), std::string::npos) << arguments << ":\n" << outcome.output;
        EXPECT_FALSE (Path ("out.wav").exists()) << arguments;
    }

    void SetUp() override { folder.getFile().createDirectory(); }
    void TearDown() override { folder.getFile().deleteRecursively(); }

    juce::TemporaryFile folder { juce::String ("render-test") };
};
