/*
 * Finds solid areas of block grey in a picture. A summed-area table of grey pixels tells in
 * constant time whether a side-by-side square is all grey. A flood fill then joins the corners of
 * such squares that lie one pixel apart into patches. Each patch gives the centre of its first
 * square in reading order, offset back into the picture's coordinates.
 */
#include "DiagramBlocks.h"

namespace
{
// The grey of a diagram's blocks at rest.
const juce::Colour blockGrey { 0xFF425568 };
} // namespace

std::vector<juce::Point<int>> DiagramBlockPoints (const juce::Image& picture, juce::Rectangle<int> area, int side)
{
    // Clipped first so that the bitmap read below stays inside the picture.
    area = area.getIntersection (picture.getBounds());
    const int width = area.getWidth(), height = area.getHeight();
    if (picture.isNull() || width < side || height < side)
        return {};

    // Grey pixels counted from the area's top-left corner to each pixel, so
    // that a square's count is four look-ups.
    const auto at = [width] (int x, int y) { return size_t (y) * size_t (width + 1) + size_t (x); };
    // (width+1) by (height+1) entries. Row 0 and column 0 stay zero, so the sums need no bounds
    // checks.
    std::vector<int> counts (at (0, height + 1), 0);
    const juce::Image::BitmapData pixels (picture, area.getX(), area.getY(), width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            counts[at (x + 1, y + 1)] = int (pixels.getPixelColour (x, y) == blockGrey) + counts[at (x, y + 1)]
                                      + counts[at (x + 1, y)] - counts[at (x, y)];

    // Whether the square whose top-left corner is here is all grey.
    const auto solid = [&] (int x, int y)
    {
        // With side 7, the square is all grey when its four-corner difference is 49.
        return x >= 0 && y >= 0 && x + side <= width && y + side <= height
            && counts[at (x + side, y + side)] - counts[at (x, y + side)] - counts[at (x + side, y)] + counts[at (x, y)]
                   == side * side;
    };

    std::vector<juce::Point<int>> points;
    // Indexed with the same `at`; entries exist for every x below width and y below height.
    std::vector<bool> seen (at (0, height), false);
    std::vector<juce::Point<int>> patch;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            if (seen[at (x, y)] || ! solid (x, y))
                continue;

            // With side 7, the centre is 3 pixels right of and below the square's corner.
            points.push_back (area.getPosition() + juce::Point<int> (x + side / 2, y + side / 2));
            patch = { { x, y } };
            seen[at (x, y)] = true;
            while (! patch.empty())
            {
                const auto p = patch.back();
                patch.pop_back();
                for (const auto next : { p.translated (1, 0), p.translated (-1, 0),
                                         p.translated (0, 1), p.translated (0, -1) })
                    if (solid (next.x, next.y) && ! seen[at (next.x, next.y)])
                    {
                        seen[at (next.x, next.y)] = true;
                        patch.push_back (next);
                    }
            }
        }
    return points;
}
