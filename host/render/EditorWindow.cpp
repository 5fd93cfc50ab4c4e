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
    : mDisplay (display.Connection())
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
    XSync (mDisplay, False);

    if (! Eventually ([this] { return Shown (mDisplay, mWindow); }, patience))
        throw std::runtime_error ("the host's window never showed on the X display");

    if (const auto result = mGUI->OpenView (0, reinterpret_cast<void*> (mWindow)); result != resultSuccess)
        throw std::runtime_error ("the plug-in's GUI refused the host's window (" + std::to_string (result) + ")");

    const bool painted = Eventually ([this]
    {
        XSync (mDisplay, False);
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

    if (mPointerBefore)
        Pointer (*mPointerBefore);

    if (mWindow != 0)
        XDestroyWindow (mDisplay, mWindow);
    XSync (mDisplay, False);
}

juce::Image EditorWindow::Picture() const
{
    return mView != 0 ? PictureOf (mDisplay, mView) : juce::Image();
}

void EditorWindow::Click (juce::Point<int> point, int count)
{
    MoveTo (point);
    for (int i = 0; i < count; ++i)
    {
        XTestFakeButtonEvent (mDisplay, Button1, True, CurrentTime);
        XTestFakeButtonEvent (mDisplay, Button1, False, CurrentTime);
    }
    XSync (mDisplay, False);
}

void EditorWindow::MoveTo (juce::Point<int> point)
{
    Pointer (OnScreen (point));
}

void EditorWindow::MoveOff()
{
    // Back where the user had it, unless that is on the editor too; else
    // just beyond its bottom-right corner.
    XWindowAttributes attributes {};
    XGetWindowAttributes (mDisplay, mView, &attributes);
    const juce::Rectangle<int> onScreen (OnScreen ({}), OnScreen ({ attributes.width, attributes.height }));

    if (mPointerBefore && ! onScreen.contains (*mPointerBefore))
        Pointer (*mPointerBefore);
    else
        Pointer (onScreen.getBottomRight() + juce::Point<int> (8, 8));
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
    if (! mPointerBefore)
    {
        int event = 0, error = 0, major = 0, minor = 0;
        if (! XTestQueryExtension (mDisplay, &event, &error, &major, &minor))
            throw std::runtime_error ("the X display takes no pointer events from programs (it lacks the XTEST "
                                      "extension), so the plug-in's window cannot be clicked");

        Window root = 0, child = 0;
        int x = 0, y = 0, windowX = 0, windowY = 0;
        unsigned int buttons = 0;
        if (XQueryPointer (mDisplay, DefaultRootWindow (mDisplay), &root, &child, &x, &y, &windowX, &windowY, &buttons))
            mPointerBefore = juce::Point<int> (x, y);
    }

    XTestFakeMotionEvent (mDisplay, -1, onScreen.x, onScreen.y, CurrentTime);
    XSync (mDisplay, False);
}
