#pragma once

#include "GuiTestSupport.h"

// Helpers for driving widgets without a display: mouse events made by hand,
// the mouse buttons as JUCE sees them, and pixels read from a snapshot.
namespace WidgetTestSupport
{

// A left-button mouse event on the component, pressed at mouseDownAt.
inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<int> at,
                                    juce::Point<int> mouseDownAt, bool wasDragged = false)
{
    GuiTest::MouseEventOptions options;
    options.dragged = wasDragged;
    options.mouseDownPosition = mouseDownAt.toFloat();
    return GuiTest::mouseEvent (component, at.toFloat(), options);
}

inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<int> at)
{
    return mouseEvent (component, at, at);
}

// A click: press and release at the same point.
inline void click (juce::Component& component, juce::Point<int> at)
{
    component.mouseDown (mouseEvent (component, at));
    component.mouseUp (mouseEvent (component, at));
}

// Widgets ask JUCE whether any mouse button is down anywhere; this holds one
// down for as long as it lives.
class ScopedMouseButtonDown
{
public:
    ScopedMouseButtonDown() { juce::ModifierKeys::currentModifiers = juce::ModifierKeys::leftButtonModifier; }
    ~ScopedMouseButtonDown() { release(); }
    void release() { juce::ModifierKeys::currentModifiers = juce::ModifierKeys(); }
};

inline juce::Colour pixelAt (juce::Component& component, juce::Point<int> at)
{
    return component.createComponentSnapshot (component.getLocalBounds()).getPixelAt (at.x, at.y);
}

// A visible parent for the widgets of one test.
struct Window : public juce::Component
{
    explicit Window (int width = 400, int height = 400) { setSize (width, height); }

    template <typename... Widgets>
    void add (Widgets&... widgets) { (addAndMakeVisible (widgets), ...); }
};

} // namespace WidgetTestSupport
