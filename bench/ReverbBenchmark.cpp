// Cost of the engine per stereo frame (512-sample blocks, noise input) for
// every algorithm and variant, next to JUCE's own juce::Reverb on the same
// input; the ratios are printed at the end.
//
// Arms, for every variant:
//   ALGORITHM/VARIANT                 48 kHz, default knobs: the shipping cost
//   ALGORITHM/VARIANT/44.1 kHz, ...   other rates, default knobs
//   ALGORITHM/VARIANT/mod 0.1, ...    other modulation depths at 48 kHz
//   plain/ALGORITHM/VARIANT           the per-call formulas (runs of one sample)
//   32 instances/ALGORITHM/VARIANT    32 processors taking turns, cost per instance
// The summary gives each variant's worst arm as a multiple of its own default
// cost, and the delay memory an instance holds.

#include "PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int blockSize = 512;
constexpr int numBlocks = 94;   // about a second of distinct noise at 48 kHz
const std::string referenceName = "juce::Reverb";

const char* const algorithmNames[] = { "Schroeder", "Moorer", "FDN", "Dattorro", "Gardner" };
const char* const variantNames[][3] = {
    { "four combs", "six combs", "eight combs" },
    { "hall", "church", "studio" },
    { "Stautner", "Hadamard", "Householder" },
    { "no damping", "soft damping", "hard damping" },
    { "small room", "medium room", "large room" },
};

struct Arm
{
    double rate = 48000.0;
    float modulation = 4.0f;
    bool plain = false;
    int instances = 1;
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

// Runs `process` on successive blocks of the noise, after a warm-up pass that
// fills the delay lines; `framesPerCall` frames count as one call's work.
template <typename Process>
void runBlocks (benchmark::State& state, int framesPerCall, Process&& process)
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

    state.counters["frames_per_iteration"] = framesPerCall;
}

std::unique_ptr<VelmoraAudioProcessor> makeProcessor (int algorithm, int variant, const Arm& arm)
{
    auto processor = std::make_unique<VelmoraAudioProcessor>();
    processor->prepareToPlay (arm.rate, blockSize);
    processor->algorithmIndex = algorithm;
    processor->variantIndex = variant;
    processor->setDelayTimesAndGainValues();
    processor->emptyDelayBuffers();
    *processor->modulationAmp = arm.modulation;
    return processor;
}

void benchmarkVariant (benchmark::State& state, int algorithm, int variant, Arm arm)
{
    std::vector<std::unique_ptr<VelmoraAudioProcessor>> processors;

    for (int i = 0; i < arm.instances; ++i)
        processors.push_back (makeProcessor (algorithm, variant, arm));

    // With several instances each takes the block in turn, as a host's
    // tracks do; the cost is per instance.
    juce::AudioBuffer<float> copy (2, blockSize);
    runBlocks (state, blockSize * arm.instances, [&] (juce::AudioBuffer<float>& block)
    {
        const auto processWith = [&arm] (VelmoraAudioProcessor& processor, juce::AudioBuffer<float>& buffer)
        {
            if (arm.plain)
                processor.processInRunsOf<1> (buffer);
            else
                processor.processInRunsOf (buffer);
        };

        for (size_t i = 1; i < processors.size(); ++i)
        {
            copy.makeCopyOf (block, true);
            processWith (*processors[i], copy);
        }

        processWith (*processors.front(), block);
    });
}

void benchmarkJuceReverb (benchmark::State& state)
{
    juce::Reverb reverb;
    reverb.setSampleRate (48000.0);
    runBlocks (state, blockSize, [&] (juce::AudioBuffer<float>& block)
    {
        reverb.processStereo (block.getWritePointer (0), block.getWritePointer (1), block.getNumSamples());
    });
}

std::string variantName (int algorithm, int variant)
{
    return std::string (algorithmNames[algorithm]) + "/" + variantNames[algorithm][variant];
}

// The console report, then every benchmark's cost per frame as a multiple
// of juce::Reverb's, and each variant's arms against its default cost.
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

            const auto frames = run.counters.find ("frames_per_iteration");

            if (frames == run.counters.end())
                continue;

            const double ns = run.GetAdjustedRealTime() * nanosecondsPer (run.time_unit) / frames->second.value;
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

        std::printf ("\n%-48s %10s %8s %10s\n", "per stereo frame", "ns", "x juce", "x default");

        for (const auto& [name, ns] : nsPerFrame)
        {
            std::printf ("%-48s %10.2f %8.2f", name.c_str(), ns, ns / reference->second);
            const auto base = nsPerFrame.find (variantOf (name));

            if (base != nsPerFrame.end() && base->first != name)
                std::printf (" %10.2f", ns / base->second);

            std::printf ("\n");
        }

        std::printf ("\n%-28s %10s %10s %10s %10s\n", "variant", "default", "worst arm", "plain", "32 inst.");

        for (int algorithm = 0; algorithm < 5; ++algorithm)
            for (int variant = 0; variant < 3; ++variant)
            {
                const auto name = variantName (algorithm, variant);
                const auto base = nsPerFrame.find (name);

                if (base == nsPerFrame.end())
                    continue;

                double worst = 1.0;

                for (const auto& [other, ns] : nsPerFrame)
                    if (other.rfind (name + "/", 0) == 0)
                        worst = std::max (worst, ns / base->second);

                const auto ratioOf = [&] (const std::string& arm)
                {
                    const auto found = nsPerFrame.find (arm);
                    return found == nsPerFrame.end() ? 0.0 : found->second / base->second;
                };

                std::printf ("%-28s %9.2fx %9.2fx %9.2fx %9.2fx\n", name.c_str(), base->second / reference->second,
                             worst, ratioOf ("plain/" + name), ratioOf ("32 instances/" + name));
            }
    }

private:
    // "ALGORITHM/VARIANT" of any arm's name.
    static std::string variantOf (std::string name)
    {
        for (const std::string prefix : { "plain/", "32 instances/" })
            if (name.rfind (prefix, 0) == 0)
                name = name.substr (prefix.size());

        const auto first = name.find ('/');
        return first == std::string::npos ? name : name.substr (0, name.find ('/', first + 1));
    }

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

// The delay memory one instance holds, at each of the arms' rates.
void printMemory()
{
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        auto processor = makeProcessor (0, 0, Arm { rate });
        std::printf ("delay memory per instance at %.1f kHz: %zu bytes\n", rate / 1000.0,
                     processor->chain.delayMemoryBytes());
    }
}
} // namespace

int main (int argc, char** argv)
{
    benchmark::RegisterBenchmark (referenceName.c_str(), benchmarkJuceReverb);

    for (int algorithm = 0; algorithm < 5; ++algorithm)
    {
        for (int variant = 0; variant < 3; ++variant)
        {
            const auto name = variantName (algorithm, variant);
            benchmark::RegisterBenchmark (name.c_str(), benchmarkVariant, algorithm, variant, Arm {});

            for (const double rate : { 44100.0, 96000.0 })
                benchmark::RegisterBenchmark ((name + "/" + juce::String (rate / 1000.0, 1).toStdString() + " kHz").c_str(),
                                              benchmarkVariant, algorithm, variant, Arm { rate });

            for (const float modulation : { 0.1f, 16.0f })
                benchmark::RegisterBenchmark ((name + "/mod " + juce::String (modulation, 1).toStdString()).c_str(),
                                              benchmarkVariant, algorithm, variant, Arm { 48000.0, modulation });

            benchmark::RegisterBenchmark (("plain/" + name).c_str(), benchmarkVariant, algorithm, variant,
                                          Arm { 48000.0, 4.0f, true });
            benchmark::RegisterBenchmark (("32 instances/" + name).c_str(), benchmarkVariant, algorithm, variant,
                                          Arm { 48000.0, 4.0f, false, 32 });
        }
    }

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    printMemory();

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
