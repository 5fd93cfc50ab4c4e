#pragma once

#include <X11/Xlib.h>
#include <juce_graphics/juce_graphics.h>


// The first child of a window; 0 when it has none.
Window FirstChild (Display* display, Window window);

// What the X server shows of a window, as an RGB image; a null image while
// the window is not on screen.
juce::Image PictureOf (Display* display, Window window);

// True when the picture holds more than one colour: something was painted.
bool ShowsSomething (const juce::Image& picture);

// True when both pictures have the same size and pixels.
bool SamePixels (const juce::Image& a, const juce::Image& b);

// The picture as the bytes of a PNG file. Throws std::runtime_error when it
// cannot be encoded.
juce::MemoryBlock PngOf (const juce::Image& picture);
