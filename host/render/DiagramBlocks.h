#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Where a picture of Velmora's editor shows the blocks of a diagram: the run
// command knows where the Overview's blocks lie, but not those of the
// diagrams they open.
//
// Points inside the blocks the picture shows within `area`. A block at rest
// is filled with one grey, and no wire, dot or letter is wide enough to fill
// a square of it `side` pixels wide. Each patch of such squares that touch
// gives one point, in reading order of where the patches start; a block's
// text may part it into several patches.
std::vector<juce::Point<int>> DiagramBlockPoints (const juce::Image& picture, juce::Rectangle<int> area,
                                                  int side = 7);
