// Pictures of the editor compared as a user sees them. A diagram is buffered
// to an image, and the renderer draws the last column of a partial repaint a
// shade lighter than a whole repaint does, so two pictures of one editor may
// differ by a step or two in a few pixels at a block's edge, depending on
// which parts were repainted together. Any change a user could see (another
// diagram, a block showing its name instead of its value, a control moved)
// changes far more pixels, or by far more.
#pragma once

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cstdlib>
#include <string>

// At most this many 255ths apart in any channel, in at most this share of the pixels.
constexpr int pictureShade = 2;
constexpr double pictureShareThatMayDiffer = 0.01;

inline testing::AssertionResult PicturesAlike (const juce::Image& a, const juce::Image& b)
{
    if (a.isNull() || b.isNull() || a.getBounds() != b.getBounds())
        return testing::AssertionFailure() << "the pictures differ in size: " << a.getBounds().toString()
                                           << " and " << b.getBounds().toString();

    int differing = 0, largestStep = 0;
    juce::Point<int> whereLargest;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            const int step = std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                         std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()) });
            if (step == 0)
                continue;
            ++differing;
            if (step > largestStep)
            {
                largestStep = step;
                whereLargest = { x, y };
            }
        }

    const auto pixels = double (a.getWidth()) * a.getHeight();
    const auto summary = std::to_string (differing) + " of " + std::to_string (int (pixels)) + " pixels differ, by up to "
                       + std::to_string (largestStep) + "/255 (at " + whereLargest.toString().toStdString() + ")";
    if (largestStep > pictureShade || differing > pixels * pictureShareThatMayDiffer)
        return testing::AssertionFailure() << summary;
    return testing::AssertionSuccess() << summary;
}
