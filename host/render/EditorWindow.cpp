/*
 * Hosts the plug-in's editor in a fixed-size X11 window and works it as a user would. The
 * constructor hands the window to the plug-in's GUI and waits until a child view appears and
 * paints something. Pictures are taken of that view. SettledPicture keeps forcing a whole repaint,
 * which RepaintWhole tracks through the DAMAGE extension, until consecutive pictures match. Clicks
 * and pointer moves go through XTEST at view coordinates translated to the screen, and each batch
 * of requests is followed by ThrowIfRefused.
 */
#include "EditorWindow.h"

#include "Eventually.h"
#include "WindowPicture.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <stdexcept>

namespace
{
using namespace std::chrono_literals;

// How long each wait on the server or the editor lasts before it counts as failed.
constexpr auto patience = 10s;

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
    // Created before any X window, so a failed initialisation throws with nothing to tear down.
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
    // Equal minimum and maximum sizes ask the window manager to keep the window at the view's
    // size.
    hints.flags = PMinSize | PMaxSize;
    hints.min_width = hints.max_width = width;
    hints.min_height = hints.max_height = height;
    XSetWMNormalHints (mDisplay, mWindow, &hints);
    XMapRaised (mDisplay, mWindow);
    mX11.ThrowIfRefused ("opening the host's window");

    // Mapping is asynchronous, so the window's place on screen is read only once it is viewable.
    if (! Eventually ([this] { return Shown (mDisplay, mWindow); }, patience))
        throw std::runtime_error ("the host's window never showed on the X display");
    RefuseWindowOffScreen();

    // The window's ID is passed as the view's parent through a void*.
    if (const auto result = mGUI->OpenView (0, reinterpret_cast<void*> (mWindow)); result != resultSuccess)
        throw std::runtime_error ("the plug-in's GUI refused the host's window (" + std::to_string (result) + ")");

    const bool painted = Eventually ([this]
    {
        mX11.ThrowIfRefused ("opening the plug-in's view");
        // Looked up on every try, because the plug-in may add its view only later.
        mView = FirstChild (mDisplay, mWindow);
        return mView != 0 && ShowsSomething (Picture());
    }, patience);

    if (! painted)
        throw std::runtime_error (mView == 0 ? "the plug-in placed no editor in the host's window"
                                             : "the plug-in's editor never painted its window");
}

EditorWindow::~EditorWindow()
{
    // The plug-in's view is a child of mWindow, which XDestroyWindow would destroy with it, so the
    // GUI goes first.
    mGUI.reset();

    if (mWindow != 0)
        XDestroyWindow (mDisplay, mWindow);
    // Sends the destroy and waits until the server has handled it.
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
    // In root coordinates. For example, an 800-pixel-wide window at x 1200 on a 1920-pixel-wide
    // screen reaches 2000 and is refused.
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
    // An empty image until the view is found.
    if (mView == 0)
        return {};

    auto picture = PictureOf (mDisplay, mView);
    mX11.ThrowIfRefused ("taking a picture of the plug-in's window");
    return picture;
}

// Pictures a while apart could be alike because the editor did not run in
// between, stalled under load in the middle of a flash; each whole paint
// the server sees done shows that it did run.
juce::Image EditorWindow::SettledPicture()
{
    auto last = RepaintedPicture();
    int same = 0;
    Eventually ([&]
    {
        auto now = RepaintedPicture();
        // `same` counts consecutive matching pairs, so reaching 2 means the last three pictures
        // are identical.
        same = SamePixels (now, last) ? same + 1 : 0;
        last = std::move (now);
        return same >= 2;
    }, patience, 17ms);
    return last;
}

juce::Image EditorWindow::RepaintedPicture()
{
    RepaintWhole();
    return Picture();
}

// The server's DAMAGE extension reports every area drawn into the view. The
// Expose is sent rather than caused by clearing the window, which would draw
// the window's background where it has one.
void EditorWindow::RepaintWhole()
{
    int damageEvents = 0, damageErrors = 0;
    // `damageEvents` is the base number that DAMAGE events are offset from.
    if (! XDamageQueryExtension (mDisplay, &damageEvents, &damageErrors))
        throw std::runtime_error ("the X display cannot tell when a window is drawn (it lacks the DAMAGE extension), "
                                  "so the plug-in's window cannot be pictured once it has painted itself whole");

    XWindowAttributes attributes {};
    XGetWindowAttributes (mDisplay, mView, &attributes);
    const juce::Rectangle<int> whole (attributes.width, attributes.height);

    // Raw rectangles give one notify event per drawn area, so their union can be checked against
    // the whole view.
    const auto damage = XDamageCreate (mDisplay, mView, XDamageReportRawRectangles);
    juce::RectangleList<int> drawn;
    const auto takeReports = [&]
    {
        XEvent event {};
        // Takes only DAMAGE events off the queue and leaves every other event queued.
        while (XCheckTypedEvent (mDisplay, damageEvents + XDamageNotify, &event))
        {
            const auto& notify = reinterpret_cast<const XDamageNotifyEvent&> (event);
            if (notify.damage == damage)
                drawn.add ({ notify.area.x, notify.area.y, notify.area.width, notify.area.height });
        }
        return drawn.containsRectangle (whole);
    };

    // A new damage object first reports the whole window.
    mX11.ThrowIfRefused ("watching the plug-in's window");
    takeReports();
    // Dropped so that only drawing done after the Expose counts towards a whole repaint.
    drawn.clear();

    XEvent expose {};
    expose.xexpose.type = Expose;
    expose.xexpose.display = mDisplay;
    expose.xexpose.window = mView;
    // x and y stay 0 from the zero-initialisation, so the Expose covers the whole view.
    expose.xexpose.width = whole.getWidth();
    expose.xexpose.height = whole.getHeight();

    // The editor's toolkit looks for events only when its connection brings
    // new ones, and may have taken the Expose off it unread while looking for
    // another kind: sent again, it is read with the new one.
    std::chrono::steady_clock::time_point sent;
    // `sent` starts at the clock's epoch, so the first poll sends at once; after that, the Expose
    // is sent again every 100 ms until the reports cover the view.
    const bool repainted = Eventually ([&]
    {
        if (takeReports())
            return true;
        if (std::chrono::steady_clock::now() - sent > 100ms)
        {
            XSendEvent (mDisplay, mView, False, ExposureMask, &expose);
            mX11.ThrowIfRefused ("asking the plug-in's window to paint itself whole");
            sent = std::chrono::steady_clock::now();
        }
        return false;
    }, patience);

    // Destroyed whether or not the repaint finished, before any failure is thrown.
    XDamageDestroy (mDisplay, damage);
    mX11.ThrowIfRefused ("watching the plug-in's window");
    if (! repainted)
        throw std::runtime_error ("the plug-in's editor did not paint its whole window again when the window was "
                                  "exposed");
}

void EditorWindow::Click (juce::Point<int> point, int count)
{
    MoveTo (point);
    // Press-release pairs sent back to back; a count of 2 makes a double click.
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
    // For example, an 848 by 640 view puts the pointer at (856, 648) in view coordinates.
    Pointer (OnScreen ({ attributes.width + 8, attributes.height + 8 }));
}

juce::Point<int> EditorWindow::OnScreen (juce::Point<int> point) const
{
    int x = 0, y = 0;
    Window child = 0;
    // Before the view is found, coordinates are taken as the host window's.
    XTranslateCoordinates (mDisplay, mView != 0 ? mView : mWindow, DefaultRootWindow (mDisplay), point.x, point.y,
                           &x, &y, &child);
    return { x, y };
}

void EditorWindow::Pointer (juce::Point<int> onScreen)
{
    // The XTEST check runs once, on the first pointer move.
    if (! mCanPoint)
    {
        int event = 0, error = 0, major = 0, minor = 0;
        if (! XTestQueryExtension (mDisplay, &event, &error, &major, &minor))
            throw std::runtime_error ("the X display takes no pointer events from programs (it lacks the XTEST "
                                      "extension), so the plug-in's window cannot be clicked");
        mCanPoint = true;
    }

    // Screen -1 moves the pointer on the screen it is already on.
    XTestFakeMotionEvent (mDisplay, -1, onScreen.x, onScreen.y, CurrentTime);
    mX11.ThrowIfRefused ("moving the pointer");
}
