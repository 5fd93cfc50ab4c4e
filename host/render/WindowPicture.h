#pragma once

#include <X11/Xlib.h>
#include <juce_graphics/juce_graphics.h>

#include <string>

// The first child of a window; 0 when it has none.
Window FirstChild (Display* display, Window window);

// What the X server shows of a window, as an RGB image; a null image while
// the window is not on screen.
juce::Image PictureOf (Display* display, Window window);

// True when the picture holds more than one colour: something was painted.
bool ShowsSomething (const juce::Image& picture);

// True when both pictures have the same size and pixels.
bool SamePixels (const juce::Image& a, const juce::Image& b);

// Writes the picture as a PNG file, replacing any file there. Throws
// std::runtime_error when it cannot be written.
void WritePngFile (const std::string& path, const juce::Image& picture);
