// What the summary tells of the output, gathered block by block: its levels,
// and the first sample that is not a finite number, by which the command
// refuses to write the file.

#include "OutputLevels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Frames of two channels, handed over in blocks of `block` frames.
OutputLevels Levels (const std::vector<float>& left, const std::vector<float>& right, int block)
{
    OutputLevels levels;
    for (size_t start = 0; start < left.size(); start += size_t (block))
    {
        const float* channels[] = { left.data() + start, right.data() + start };
        levels.Take (channels, 2, int (std::min (left.size() - start, size_t (block))));
    }
    return levels;
}
} // namespace

TEST (OutputLevels, MeasuresPeakAndRmsOverEveryChannelAndBlock)
{
    const auto levels = Levels ({ 0.5f, 0.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 0.0f, -1.0f }, 3);
    EXPECT_EQ (levels.Peak(), 1.0f);
    EXPECT_FLOAT_EQ (levels.Rms(), float (std::sqrt (1.25 / 8.0)));
    EXPECT_EQ (levels.NonFiniteSamples (48000.0), "");
    EXPECT_EQ (OutputLevels().Rms(), 0.0f);
}

TEST (OutputLevels, SaysWhereTheFirstSampleThatIsNotAFiniteNumberLies)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), infinity = std::numeric_limits<float>::infinity();
    struct Case { const char* what; std::vector<float> left, right; const char* said; };
    const Case cases[] = {
        { "one NaN", { 0.1f, 0.1f, nan, 0.1f }, { 0.0f, 0.0f, 0.0f, 0.0f },
          "the output holds 1 sample that is not a finite number (NaN or infinity), the first at sample 2 (0.00 s) on channel 1" },
        { "the second channel's earlier", { 0.0f, 0.0f, 0.0f, nan }, { 0.0f, -infinity, 0.0f, infinity },
          "the output holds 3 samples that are not finite numbers (NaN or infinity), the first at sample 1 (0.00 s) on channel 2" },
        { "both channels at once", { 0.0f, 0.0f, 0.0f, infinity }, { 0.0f, 0.0f, 0.0f, nan },
          "the output holds 2 samples that are not finite numbers (NaN or infinity), the first at sample 3 (0.00 s) on channel 1" },
    };

    for (const auto& c : cases)
    {
        const auto levels = Levels (c.left, c.right, 2);
        EXPECT_EQ (levels.NonFiniteSamples (48000.0), c.said) << c.what;
        EXPECT_LE (levels.Peak(), 0.1f) << c.what << ": a sample that is not finite counted in the peak";
    }
}
