// Cost of the engine per stereo frame at 48 kHz (512-sample blocks, default
// parameters, noise input) for every algorithm and variant, next to JUCE's
// own juce::Reverb on the same input; the ratios are printed at the end.

#include "PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numBlocks = 94;   // about a second of distinct noise
const std::string referenceName = "juce::Reverb";

const char* const algorithmNames[] = { "Schroeder", "Moorer", "FDN", "Dattorro", "Gardner" };
const char* const variantNames[][3] = {
    { "four combs", "six combs", "eight combs" },
    { "hall", "church", "studio" },
    { "Stautner", "Hadamard", "Householder" },
    { "no damping", "soft damping", "hard damping" },
    { "small room", "medium room", "large room" },
};

const juce::AudioBuffer<float>& noiseInput()
{
    static const juce::AudioBuffer<float> input = []
    {
        juce::AudioBuffer<float> buffer (2, blockSize * numBlocks);
        juce::Random random (42);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, 0.5f * (2.0f * random.nextFloat() - 1.0f));

        return buffer;
    }();

    return input;
}

// Runs `process` on successive blocks of the noise, after a warm-up second
// that fills the delay lines.
template <typename Process>
void runBlocks (benchmark::State& state, Process&& process)
{
    const auto& input = noiseInput();
    juce::AudioBuffer<float> block (2, blockSize);
    int next = 0;

    const auto processNextBlock = [&]
    {
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, input, ch, next * blockSize, blockSize);

        process (block);
        next = (next + 1) % numBlocks;
    };

    for (int i = 0; i < numBlocks; ++i)
        processNextBlock();

    for (auto _ : state)
    {
        processNextBlock();
        benchmark::DoNotOptimize (block.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    state.counters["ns_per_frame"] = benchmark::Counter (static_cast<double> (state.iterations()) * blockSize,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void benchmarkVariant (benchmark::State& state, int algorithm, int variant)
{
    auto processor = std::make_unique<VelmoraAudioProcessor>();
    processor->prepareToPlay (sampleRate, blockSize);
    processor->algorithmIndex = algorithm;
    processor->variantIndex = variant;
    processor->setDelayTimesAndGainValues();
    processor->emptyDelayBuffers();

    juce::MidiBuffer midi;
    runBlocks (state, [&] (juce::AudioBuffer<float>& block) { processor->processBlock (block, midi); });
}

void benchmarkJuceReverb (benchmark::State& state)
{
    juce::Reverb reverb;
    reverb.setSampleRate (sampleRate);
    runBlocks (state, [&] (juce::AudioBuffer<float>& block)
    {
        reverb.processStereo (block.getWritePointer (0), block.getWritePointer (1), block.getNumSamples());
    });
}

// The console report, then every benchmark's cost per frame as a multiple
// of juce::Reverb's.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);

        // With repetitions, the fastest one: the machine's other load only
        // ever adds time.
        for (const auto& run : runs)
        {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;

            const double ns = run.GetAdjustedRealTime() * nanosecondsPer (run.time_unit) / blockSize;
            const auto [entry, isNew] = nsPerFrame.try_emplace (run.run_name.str(), ns);

            if (! isNew)
                entry->second = std::min (entry->second, ns);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto reference = nsPerFrame.find (referenceName);

        if (reference == nsPerFrame.end())
            return;

        std::printf ("\n%-34s %12s %10s\n", "per stereo frame at 48 kHz", "ns", "x juce");

        for (const auto& [name, ns] : nsPerFrame)
            std::printf ("%-34s %12.2f %10.2f\n", name.c_str(), ns, ns / reference->second);
    }

private:
    static double nanosecondsPer (benchmark::TimeUnit unit)
    {
        switch (unit)
        {
            case benchmark::kSecond:      return 1e9;
            case benchmark::kMillisecond: return 1e6;
            case benchmark::kMicrosecond: return 1e3;
            case benchmark::kNanosecond:  break;
        }

        return 1.0;
    }

    std::map<std::string, double> nsPerFrame;
};
} // namespace

int main (int argc, char** argv)
{
    benchmark::RegisterBenchmark (referenceName.c_str(), benchmarkJuceReverb);

    for (int algorithm = 0; algorithm < 5; ++algorithm)
    {
        for (int variant = 0; variant < 3; ++variant)
        {
            const auto name = std::string (algorithmNames[algorithm]) + "/" + variantNames[algorithm][variant];
            benchmark::RegisterBenchmark (name.c_str(), benchmarkVariant, algorithm, variant);
        }
    }

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
