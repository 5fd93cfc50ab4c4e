#pragma once

#include "HostEffectGUI.h"
#include "X11Display.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <string>

// The plug-in's editor as a user sees it in a host: the GUI object made
// through the effect's GUI factory, its view opened in a top-level window of
// the size it asks for, on the host's virtual X server. The pointer is moved
// and clicked through the X server itself (its XTEST extension), so that the
// events reach the editor exactly as a user's do.
class EditorWindow
{
public:
    // Returns once the editor has painted its window. Throws
    // std::runtime_error saying what failed, among others when the window
    // does not lie wholly on the screen, where it can be neither clicked
    // nor pictured. The display, the effect and the instance must outlive
    // this object.
    EditorWindow (X11Display& display, const HostEffectDescriptor& effect, HostEffectInstance& instance,
                  const std::string& title);

    // Closes the view, releases the GUI object and takes the window away.
    ~EditorWindow();

    EditorWindow (const EditorWindow&) = delete;
    EditorWindow& operator= (const EditorWindow&) = delete;

    // What the X server shows of the editor; a null image while it is not
    // on screen. Throws std::runtime_error when the server refuses it.
    juce::Image Picture() const;

    // What the editor shows once it has settled: the window painted whole
    // three times in a row, a screen refresh apart, with the same pixels.
    // Each time it is exposed, as when a host uncovers it, and pictured once
    // the editor has drawn over all of it: the editor's renderer draws the
    // right-most column of a partial repaint a shade lighter, so a picture
    // of parts repainted one by one would show which of them were last
    // repainted together. (A diagram kept as an image keeps its own such
    // shades, a step in a few pixels.) Throws std::runtime_error when the
    // editor does not paint itself again or the server cannot tell.
    juce::Image SettledPicture();

    // Presses and releases the first pointer button `count` times in a row
    // at a point of the editor. Throws std::runtime_error when the server
    // takes no made-up pointer events or refuses them.
    void Click (juce::Point<int> point, int count = 1);

    // Moves the pointer to a point of the editor, or off it.
    void MoveTo (juce::Point<int> point);
    void MoveOff();

private:
    juce::Point<int> OnScreen (juce::Point<int> point) const;
    void Pointer (juce::Point<int> onScreen);
    void RefuseWindowOffScreen() const;
    juce::Image RepaintedPicture();
    void RepaintWhole();

    X11Display& mX11;
    Display* const mDisplay;
    Window mWindow = 0;      // the host's
    Window mView = 0;        // the editor's, inside it
    std::optional<HostEffectGUI> mGUI;
    bool mCanPoint = false;  // the server takes made-up pointer events
};
