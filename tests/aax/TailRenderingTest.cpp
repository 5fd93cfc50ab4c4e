// The render and the tail after the input: fixed, or until the output has
// died away once the plug-in has had the time to answer the input's last
// sound; first through a stand-in whose output is known sample by sample,
// then through the engine itself.

#include "ClipSource.h"
#include "PluginProcessor.h"
#include "RenderCommandSupport.h"
#include "TailRendering.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int inputLength = 1000, blockSize = 128;
constexpr int quietLength = 4800;     // 100 ms
constexpr int uncountedLength = 12000; // 250 ms, in which the plug-in may not yet have answered
constexpr double longest = 0.5;

ClipSource Silence (int channels, int length)
{
    juce::AudioBuffer<float> samples (channels, length);
    samples.clear();
    return { std::move (samples), rate };
}

// What the render wrote, and its summary.
struct Written
{
    RenderedAudio rendered;
    std::vector<float> first, second; // the channels as written
};

// A stand-in that plays `second` on the second channel, by the index of
// the sample from the start, and keeps the first silent.
Written RenderTail (const std::function<float (int)>& second, std::optional<double> fixedTail = {})
{
    int played = 0;
    const auto process = [&] (const float* const*, float* const* out, int length)
    {
        EXPECT_TRUE (length > 0 && length <= blockSize) << "a block of " << length << " samples";
        for (int i = 0; i < length; ++i)
        {
            out[0][i] = 0.0f;
            out[1][i] = second (played + i);
        }
        played += length;
    };

    Written written;
    const auto write = [&] (const float* const* samples, int length)
    {
        written.first.insert (written.first.end(), samples[0], samples[0] + length);
        written.second.insert (written.second.end(), samples[1], samples[1] + length);
    };

    auto input = Silence (2, inputLength);
    written.rendered = RenderWithTail (process, input, write, blockSize, fixedTail, longest);
    EXPECT_EQ (written.rendered.inputLength, inputLength);
    EXPECT_EQ (int64_t (written.second.size()), inputLength + written.rendered.tailLength);
    return written;
}

// The first sample after the input from which a decay of 0.5 by 0.9993 per
// sample stays below -90 dBFS.
int FirstQuietOfDecay()
{
    const float quiet = float (std::pow (10.0, -90.0 / 20.0));
    int n = 0;
    while (0.5f * std::pow (0.9993f, float (n)) >= quiet)
        ++n;
    return n;
}
} // namespace

TEST (TailRendering, EndsOnceTheOutputHasStayedBelowMinus90dBFor100msAfterThePluginCanHaveAnswered)
{
    struct Case
    {
        const char* what;
        std::function<float (int)> second;
        int tail;
    };
    const float quiet = float (std::pow (10.0, -90.0 / 20.0));
    const Case cases[] = {
        { "already silent", [] (int) { return 0.0f; }, uncountedLength + quietLength },
        { "loud in the input only", [] (int i) { return i < inputLength ? 1.0f : 0.0f; }, uncountedLength + quietLength },
        { "an answer 200 ms after the input, after a silent gap longer than 100 ms",
          [] (int i) { return i == inputLength + 9600 ? 0.5f : 0.0f; }, uncountedLength + quietLength },
        { "an answer just before the quiet is counted",
          [] (int i) { return i == inputLength + uncountedLength - 1 ? 0.5f : 0.0f; }, uncountedLength + quietLength },
        { "decaying past the time to answer",
          [] (int i) { return i < inputLength ? 0.5f : 0.5f * std::pow (0.9993f, float (i - inputLength)); },
          FirstQuietOfDecay() + quietLength },
        { "a negative click 70 ms into the counted quiet",
          [] (int i) { return i == inputLength + uncountedLength + 3360 ? -0.5f : 0.0f; },
          uncountedLength + 3361 + quietLength },
        { "not a number, which ends it at once",
          [] (int i) { return i == inputLength + 10 ? std::numeric_limits<float>::quiet_NaN() : 1.0f; }, 11 },
        { "just at -90 dBFS, which is not below",
          [quiet] (int i) { return i < inputLength + uncountedLength + 100 ? quiet : 0.0f; },
          uncountedLength + 100 + quietLength },
    };

    for (const auto& c : cases)
    {
        const auto written = RenderTail (c.second);
        EXPECT_EQ (written.rendered.tailLength, c.tail) << c.what;
        EXPECT_FALSE (written.rendered.tailCut) << c.what;
        for (int64_t i = 0; i < int64_t (written.second.size()); ++i)
        {
            const float expected = c.second (int (i));
            if (written.second[size_t (i)] != expected && ! (std::isnan (expected) && std::isnan (written.second[size_t (i)])))
            {
                ADD_FAILURE() << c.what << ": sample " << i << " was written as " << written.second[size_t (i)];
                break;
            }
        }
    }
}

TEST (TailRendering, StopsAtTheLongestAndSaysSo)
{
    const auto ringing = [] (int i) { return 0.1f * float (std::sin (i * 0.01)); };

    const auto automatic = RenderTail (ringing);
    EXPECT_EQ (automatic.rendered.tailLength, int (longest * rate));
    EXPECT_TRUE (automatic.rendered.tailCut);

    const auto fixed = RenderTail (ringing, 0.01);
    EXPECT_EQ (fixed.rendered.tailLength, 480);
    EXPECT_FALSE (fixed.rendered.tailCut) << "a fixed tail is never cut";
    EXPECT_EQ (RenderTail ([] (int) { return 0.0f; }, 0.0).rendered.tailLength, 0);
}

// Each block goes on before the next is read: an input of any length is
// rendered holding a block at a time.
TEST (TailRendering, HandsEachBlockOnBeforeReadingTheNext)
{
    class CountingSource : public ClipSource
    {
    public:
        CountingSource() : ClipSource (Silence (1, 10 * blockSize)) {}
        int Read (float* const* channels, int frames) override
        {
            ++blocksRead;
            return ClipSource::Read (channels, frames);
        }
        int blocksRead = 0;
    };

    CountingSource input;
    std::vector<int> readWhenWritten;
    RenderWithTail ([] (const float* const*, float* const* out, int length) { std::fill_n (out[0], length, 0.0f); },
                    input, [&] (const float* const*, int) { readWhenWritten.push_back (input.blocksRead); }, blockSize,
                    0.0, longest);

    ASSERT_EQ (readWhenWritten.size(), 10u);
    for (size_t block = 0; block < readWhenWritten.size(); ++block)
        EXPECT_EQ (readWhenWritten[block], int (block) + 1) << "block " << block << " was written late";
}

namespace
{
struct Selection
{
    const char* name;
    int algorithm, variant;
};

const Selection selections[] = {
    { "Schroeder Four", 0, 0 }, { "Schroeder Six", 0, 1 }, { "Schroeder Eight", 0, 2 },
    { "Moorer Hall", 1, 0 }, { "Moorer Church", 1, 1 }, { "Moorer Studio", 1, 2 },
    { "FDN Stautner", 2, 0 }, { "FDN Hadamard", 2, 1 }, { "FDN Householder", 2, 2 },
    { "Dattorro No Damping", 3, 0 }, { "Dattorro Soft", 3, 1 }, { "Dattorro Hard", 3, 2 },
    { "Gardner Small", 4, 0 }, { "Gardner Medium", 4, 1 }, { "Gardner Large", 4, 2 },
};

struct EngineCase
{
    Selection selection;
    float preDelay; // ms
};

void PrintTo (const EngineCase& c, std::ostream* out)
{
    *out << c.selection.name << ", pre-delay " << c.preDelay << " ms";
}

std::vector<EngineCase> EngineCases()
{
    std::vector<EngineCase> cases;
    for (const auto& selection : selections)
        for (const float preDelay : { 0.0f, 50.0f, 100.0f })
            cases.push_back ({ selection, preDelay });
    return cases;
}

// What a render through the engine wrote: its summary, and its peak and
// the peak of its last 100 ms over both channels.
struct EngineRender
{
    RenderedAudio rendered;
    float peak = 0.0f, lastPeak = 0.0f;
};

// 200 ms of stereo input, silent but for 10 ms of noise at its very end,
// through the engine with that selection and pre-delay.
EngineRender RenderSoundAtTheEnd (const EngineCase& c, std::optional<double> fixedTail)
{
    auto processor = std::make_unique<VelmoraAudioProcessor>();
    processor->setRateAndBufferSizeDetails (rate, blockSize);
    processor->prepareToPlay (rate, blockSize);
    *processor->preDelayKnobValue = c.preDelay;
    processor->algorithmIndex = c.selection.algorithm;
    processor->variantIndex = c.selection.variant;
    processor->setDelayTimesAndGainValues();
    processor->emptyDelayBuffers();

    ClipSource source (NoiseAtTheEnd (9600), rate);

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    const juce::ScopedNoDenormals noDenormals;
    const auto process = [&] (const float* const* in, float* const* out, int length)
    {
        juce::AudioBuffer<float> samples (block.getArrayOfWritePointers(), 2, length);
        for (int channel = 0; channel < 2; ++channel)
            samples.copyFrom (channel, 0, in[channel], length);
        processor->processBlock (samples, midi);
        for (int channel = 0; channel < 2; ++channel)
            std::copy_n (samples.getReadPointer (channel), length, out[channel]);
    };

    // The last 100 ms are kept in a ring as they pass.
    EngineRender render;
    std::vector<float> last (2 * size_t (quietLength), 0.0f);
    size_t next = 0;
    const auto write = [&] (const float* const* samples, int length)
    {
        for (int i = 0; i < length; ++i)
            for (int channel = 0; channel < 2; ++channel)
            {
                render.peak = std::max (render.peak, std::abs (samples[channel][i]));
                last[next++ % last.size()] = samples[channel][i];
            }
    };

    render.rendered = RenderWithTail (process, source, write, blockSize, fixedTail, 60.0);
    for (const float sample : last)
        render.lastPeak = std::max (render.lastPeak, std::abs (sample));
    return render;
}

double Decibels (float gain)
{
    return 20.0 * std::log10 (double (gain));
}

class AutomaticTailOfTheEngine : public testing::TestWithParam<EngineCase>
{
};
} // namespace

// The reverb of a sound at the input's very end arrives after the
// pre-delay and the reverb's first delay: the automatic tail waits for it.
TEST_P (AutomaticTailOfTheEngine, HoldsTheWholeAnswerToASoundAtTheInputsEnd)
{
    const auto automatic = RenderSoundAtTheEnd (GetParam(), std::nullopt);
    const auto reference = RenderSoundAtTheEnd (GetParam(), 10.0);

    ASSERT_GT (reference.peak, 0.0f) << "the engine never answered";
    EXPECT_FALSE (automatic.rendered.tailCut);
    EXPECT_NEAR (Decibels (automatic.peak), Decibels (reference.peak), 0.1)
        << "the automatic tail of " << automatic.rendered.tailLength << " samples lost the reverb's peak";
    EXPECT_LT (Decibels (automatic.lastPeak), -90.0) << "the tail ended before the output had died away";
}

INSTANTIATE_TEST_SUITE_P (EverySelectionAndPreDelay, AutomaticTailOfTheEngine, testing::ValuesIn (EngineCases()),
                          [] (const testing::TestParamInfo<EngineCase>& info)
                          {
                              return std::to_string (info.param.selection.algorithm) + "_"
                                     + std::to_string (info.param.selection.variant) + "_"
                                     + std::to_string (int (info.param.preDelay)) + "ms";
                          });
