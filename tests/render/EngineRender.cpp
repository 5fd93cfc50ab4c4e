// Renders the engine's output for a table of cases and prints one line per
// case: its name, a 64-bit FNV-1a hash of the output's bytes and its peak.
// Two builds agree byte for byte where their lists agree:
//
//     engine_render > a.txt; (other build) engine_render > b.txt; diff a.txt b.txt
//
// engine_render --raw DIR writes each case's output as raw floats into DIR
// (channel after channel), to find where two builds part; --only TEXT renders
// only the cases whose name contains TEXT. The build of the read kernel that
// ran goes to the standard error ("read kernel: avx2"); engine_render_sse2
// runs the SSE2 build on every machine.

#include "PluginProcessor.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct Case
{
    double rate;
    int algorithm, variant;
    int blockSize;
    int numChannels;
};

// What the editor does on a click of an algorithm or variant button.
void select (VelmoraAudioProcessor& processor, int algorithm, int variant)
{
    processor.algorithmIndex = algorithm;
    processor.variantIndex = variant;
    processor.setDelayTimesAndGainValues();
    processor.emptyDelayBuffers();
}

// Knob values and selections set at the start and at a quarter, half and
// three quarters of the stream. A read less than one sample behind its write
// takes the ring's oldest cell as a neighbour, and which value that is
// depends on how long the ring is: so the pre-delay glides between values
// that keep it clear of that, and at 8 kHz the swing stays short of
// Gardner's shortest line (12 samples).
void changeAt (int quarter, VelmoraAudioProcessor& processor, const Case& c)
{
    const float deepSwing = c.rate < 10000.0 ? 8.0f : 16.0f;

    switch (quarter)
    {
        case 0:
            *processor.preDelayKnobValue = 12.0f;
            break;

        case 1:
            *processor.reverbTimeKnob = 0.6f;
            *processor.diffusionAmountKnob = 0.5f;
            *processor.modulationAmp = deepSwing;
            *processor.lpfFrequency = 9000.0f;
            *processor.hpfFrequency = 80.0f;
            *processor.preDelayKnobValue = 30.0f;
            break;

        case 2:
            select (processor, c.algorithm, (c.variant + 1) % 3);
            *processor.bitDepthKnobValue = 14.5f;
            *processor.wetKnobValue = 70.0f;
            *processor.overallGainKnob = 0.8f;
            *processor.reverbTimeKnob = 1.0f;
            break;

        case 3:
            select (processor, c.algorithm, c.variant);
            *processor.modulationAmp = 0.1f;
            *processor.preDelayKnobValue = 5.0f;
            *processor.bitDepthKnobValue = 24.0f;
            *processor.diffusionAmountKnob = 0.0f;
            break;

        default:
            break;
    }
}

std::vector<float> render (const Case& c)
{
    auto processor = std::make_unique<VelmoraAudioProcessor>();

    if (c.numChannels == 1)
        processor->setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } });

    processor->prepareToPlay (c.rate, c.blockSize);
    select (*processor, c.algorithm, c.variant);
    changeAt (0, *processor, c);

    const int length = std::max (static_cast<int> (c.rate * 0.5), 16000);
    juce::AudioBuffer<float> signal (c.numChannels, length);
    juce::Random random (c.algorithm * 3 + c.variant + 1);

    // Noise for four fifths of the stream, then silence for the tail.
    for (int ch = 0; ch < c.numChannels; ++ch)
        for (int i = 0; i < length; ++i)
            signal.setSample (ch, i, i < length * 4 / 5 ? 0.5f * (2.0f * random.nextFloat() - 1.0f) : 0.0f);

    juce::MidiBuffer midi;
    int quarter = 0;

    for (int start = 0; start < length; start += c.blockSize)
    {
        while (quarter < 3 && start >= (quarter + 1) * length / 4)
            changeAt (++quarter, *processor, c);

        const int blockLength = std::min (c.blockSize, length - start);
        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), c.numChannels, start, blockLength);
        processor->processBlock (block, midi);
    }

    std::vector<float> out;

    for (int ch = 0; ch < c.numChannels; ++ch)
        out.insert (out.end(), signal.getReadPointer (ch), signal.getReadPointer (ch) + length);

    return out;
}

std::uint64_t hashOf (const std::vector<float>& samples)
{
    std::uint64_t hash = 1469598103934665603ull;
    const auto* bytes = reinterpret_cast<const unsigned char*> (samples.data());

    for (size_t i = 0; i < samples.size() * sizeof (float); ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;

    return hash;
}

std::string nameOf (const Case& c)
{
    char name[128];
    std::snprintf (name, sizeof (name), "rate%d-alg%d-var%d-block%d-%s", static_cast<int> (c.rate), c.algorithm,
                   c.variant, c.blockSize, c.numChannels == 1 ? "mono" : "stereo");
    return name;
}
} // namespace

int main (int argc, char** argv)
{
    const char* rawDirectory = nullptr;
    const char* only = nullptr;

    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (std::strcmp (argv[i], "--raw") == 0)
            rawDirectory = argv[i + 1];
        else if (std::strcmp (argv[i], "--only") == 0)
            only = argv[i + 1];
    }

    std::fprintf (stderr, "read kernel: %s\n", DelayLines::readKernel());

    for (const double rate : { 8000.0, 44100.0, 48000.0, 96000.0, 192000.0 })
        for (int algorithm = 0; algorithm < 5; ++algorithm)
            for (int variant = 0; variant < 3; ++variant)
                for (const int blockSize : { 1, 64, 512, 333 })
                    for (const int numChannels : { 2, 1 })
                    {
                        const Case c { rate, algorithm, variant, blockSize, numChannels };
                        const auto name = nameOf (c);

                        if (only != nullptr && name.find (only) == std::string::npos)
                            continue;

                        const auto out = render (c);
                        float peak = 0.0f;

                        for (const float sample : out)
                            peak = std::max (peak, std::abs (sample));

                        std::printf ("%s %016llx %.6f\n", name.c_str(), static_cast<unsigned long long> (hashOf (out)), peak);
                        std::fflush (stdout);

                        if (rawDirectory != nullptr)
                            if (auto* file = std::fopen ((std::string (rawDirectory) + "/" + name + ".f32").c_str(), "wb"))
                            {
                                std::fwrite (out.data(), sizeof (float), out.size(), file);
                                std::fclose (file);
                            }
                    }

    return 0;
}
