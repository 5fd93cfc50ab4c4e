#include "EditorWindow.h"

#include "Eventually.h"
#include "WindowPicture.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>

namespace
{
constexpr auto patience = std::chrono::seconds (10);

bool Shown (Display* display, Window window)
{
    XWindowAttributes attributes {};
    return XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}
} // namespace

EditorWindow::EditorWindow (X11Display& display, const HostEffectDescriptor& effect, HostEffectInstance& instance,
                            const std::string& title)
    : mX11 (display),
      mDisplay (display.Connection())
{
    mGUI.emplace (effect, instance);
    if (const auto result = mGUI->InitializeResult(); result != resultSuccess)
        throw std::runtime_error ("the plug-in's GUI failed to initialise (" + std::to_string (result) + ")");

    const auto size = mGUI->ViewSize();
    const int width = int (size.x), height = int (size.y);
    if (width < 1 || height < 1 || width > 8192 || height > 8192)
        throw std::runtime_error ("the plug-in's GUI asks for a window of " + std::to_string (width) + " by "
                                  + std::to_string (height) + " pixels");

    mWindow = XCreateSimpleWindow (mDisplay, DefaultRootWindow (mDisplay), 0, 0, unsigned (width), unsigned (height),
                                   0, 0, 0);
    XStoreName (mDisplay, mWindow, title.c_str());
    XSizeHints hints {};
    hints.flags = PMinSize | PMaxSize;
    hints.min_width = hints.max_width = width;
    hints.min_height = hints.max_height = height;
    XSetWMNormalHints (mDisplay, mWindow, &hints);
    XMapRaised (mDisplay, mWindow);
    mX11.ThrowIfRefused ("opening the host's window");

    if (! Eventually ([this] { return Shown (mDisplay, mWindow); }, patience))
        throw std::runtime_error ("the host's window never showed on the X display");
    RefuseWindowOffScreen();

    if (const auto result = mGUI->OpenView (0, reinterpret_cast<void*> (mWindow)); result != resultSuccess)
        throw std::runtime_error ("the plug-in's GUI refused the host's window (" + std::to_string (result) + ")");

    const bool painted = Eventually ([this]
    {
        mX11.ThrowIfRefused ("opening the plug-in's view");
        mView = FirstChild (mDisplay, mWindow);
        return mView != 0 && ShowsSomething (Picture());
    }, patience);

    if (! painted)
        throw std::runtime_error (mView == 0 ? "the plug-in placed no editor in the host's window"
                                             : "the plug-in's editor never painted its window");
}

EditorWindow::~EditorWindow()
{
    mGUI.reset();

    if (mWindow != 0)
        XDestroyWindow (mDisplay, mWindow);
    XSync (mDisplay, False);
}

// A point off the screen would be clicked at its edge, on something else,
// and the server may refuse a picture of what it does not show.
void EditorWindow::RefuseWindowOffScreen() const
{
    XWindowAttributes attributes {};
    XGetWindowAttributes (mDisplay, mWindow, &attributes);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates (mDisplay, mWindow, DefaultRootWindow (mDisplay), 0, 0, &x, &y, &child);
    const juce::Rectangle<int> window (x, y, attributes.width, attributes.height);
    const juce::Rectangle<int> screen (DisplayWidth (mDisplay, DefaultScreen (mDisplay)),
                                       DisplayHeight (mDisplay, DefaultScreen (mDisplay)));
    if (! screen.contains (window))
        throw std::runtime_error ("the plug-in's window (" + std::to_string (window.getWidth()) + " by "
                                  + std::to_string (window.getHeight()) + " pixels) does not lie wholly on the screen of "
                                  + "the X display " + mX11.Name() + " (" + std::to_string (screen.getWidth()) + " by "
                                  + std::to_string (screen.getHeight()) + " pixels), so it can be neither clicked nor "
                                  + "pictured");
}

juce::Image EditorWindow::Picture() const
{
    if (mView == 0)
        return {};

    auto picture = PictureOf (mDisplay, mView);
    mX11.ThrowIfRefused ("taking a picture of the plug-in's window");
    return picture;
}

void EditorWindow::Click (juce::Point<int> point, int count)
{
    MoveTo (point);
    for (int i = 0; i < count; ++i)
    {
        XTestFakeButtonEvent (mDisplay, Button1, True, CurrentTime);
        XTestFakeButtonEvent (mDisplay, Button1, False, CurrentTime);
    }
    mX11.ThrowIfRefused ("clicking the plug-in's window");
}

void EditorWindow::MoveTo (juce::Point<int> point)
{
    Pointer (OnScreen (point));
}

// Just beyond the editor's bottom-right corner.
void EditorWindow::MoveOff()
{
    XWindowAttributes attributes {};
    XGetWindowAttributes (mDisplay, mView, &attributes);
    Pointer (OnScreen ({ attributes.width + 8, attributes.height + 8 }));
}

juce::Point<int> EditorWindow::OnScreen (juce::Point<int> point) const
{
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates (mDisplay, mView != 0 ? mView : mWindow, DefaultRootWindow (mDisplay), point.x, point.y,
                           &x, &y, &child);
    return { x, y };
}

void EditorWindow::Pointer (juce::Point<int> onScreen)
{
    if (! mCanPoint)
    {
        int event = 0, error = 0, major = 0, minor = 0;
        if (! XTestQueryExtension (mDisplay, &event, &error, &major, &minor))
            throw std::runtime_error ("the X display takes no pointer events from programs (it lacks the XTEST "
                                      "extension), so the plug-in's window cannot be clicked");
        mCanPoint = true;
    }

    XTestFakeMotionEvent (mDisplay, -1, onScreen.x, onScreen.y, CurrentTime);
    mX11.ThrowIfRefused ("moving the pointer");
}
