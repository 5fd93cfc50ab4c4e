/*
 * Tests a diagram viewport by driving its handlers directly and reading snapshots. A framed
 * content area shows one diagram at a time. Going down into a linked diagram keeps a trail of the
 * ones above it, and back and top buttons walk that trail. The fixture parents a probe viewport to
 * a larger editor so that snapshots and coordinate conversions work, and the probe widens
 * protected members so each test can read the shown diagram and the trail. Later tests delete
 * diagrams or the viewport out of order and expect every later call to find nothing to reach.
 */
#include "GuiTestSupport.h"

#include <memory>

namespace
{
using Junction = Tamsel::Diagram::Junction;
using Direction = Junction::Direction;

// A comb filter drawn as the product's diagrams are: built hidden in its
// constructor, its blocks placed by hand, its delay opening a nested diagram.
struct CombDiagram : Tamsel::Diagram
{
    explicit CombDiagram (Tamsel::Diagram* nested = nullptr)
    {
        setName ("Comb Filter");

        sum.setSymbol (Junction::Symbol::add);
        sum.setBounds (40, 70, 24, 24);
        delayLabel.setPlaceholder ("z^{-M}");
        delayLabel.setBounds (120, 52, 112, 60);
        gainLabel.setPlaceholder ("g");
        gainLabel.setBounds (120, 160, 112, 60);
        tap.setBounds (300, 76, 12, 12);
        outputLabel.setPlaceholder ("y[n]");
        outputLabel.setBounds (360, 52, 96, 60);

        // The wiring forms a loop: the input enters the sum, runs through the delay to the tap,
        // and the tap feeds both the output and, through the gain, back into the sum.
        addDiagramInput (sum);
        connect (sum, delayLabel);
        connect (delayLabel, tap);
        connect (tap, gainLabel, Direction::verticalFirst);
        connect (gainLabel, sum);
        connect (tap, outputLabel);
        addDiagramOutput (outputLabel);

        // Only when a nested diagram is given does the delay label open anything on a double
        // click; other tests build a plain comb for panning and drawing.
        if (nested != nullptr)
            setSubDiagram (delayLabel, *nested);
    }

    Junction sum, tap;
    Tamsel::Label delayLabel, gainLabel, outputLabel;
};

struct GainDiagram : Tamsel::Diagram
{
    GainDiagram()
    {
        setName ("Gain");
        gainLabel.setPlaceholder ("Gain");
        gainLabel.setBounds (0, 0, 120, 60);
        addDiagramInput (gainLabel);
        addDiagramOutput (gainLabel);
    }

    Tamsel::Label gainLabel;
};

// Exposes the viewport's protected buttons, animator and content area, and reads the shown diagram
// and the trail through their component pointers.
struct ViewportProbe : Tamsel::Viewport
{
    using Tamsel::Viewport::animator;
    using Tamsel::Viewport::backButton;
    using Tamsel::Viewport::content;
    using Tamsel::Viewport::topButton;

    // Null when nothing has been shown, and also once the shown diagram has been deleted, as the
    // deletion test below expects.
    Tamsel::Diagram* current() const { return currentDiagram.getComponent(); }

    // The trail lists the diagrams above the shown one, topmost first: going down from top to
    // middle to bottom leaves { top, middle }.
    juce::Array<Tamsel::Diagram*> steps() const
    {
        juce::Array<Tamsel::Diagram*> result;
        for (const auto& step : trail)
            result.add (step.getComponent());
        return result;
    }
};

class ViewportTest : public ::testing::Test
{
protected:
    // The viewport sits at the editor's origin, so editor and viewport coordinates coincide, which
    // the pixel checks against viewport snapshots rely on.
    ViewportTest()
    {
        editor.setSize (700, 500);
        editor.addAndMakeVisible (viewport);
        viewport.setBounds (0, 0, 600, 400);
    }

    // Only mouseUp is called, with a click count of 2, because the viewport acts on the release of
    // a double click; the default point (5, 5) lies inside every block these tests click.
    void doubleClick (juce::Component& on, juce::Point<float> at = { 5, 5 })
    {
        viewport.mouseUp (GuiTest::mouseEvent (on, at, { .clicks = 2 }));
    }

    juce::Component editor;
    ViewportProbe viewport;
};
} // namespace

TEST_F (ViewportTest, RendersTheDiagramInsideItsFrame)
{
    GainDiagram gain;
    CombDiagram comb (&gain);
    viewport.setDiagram (comb);

    // The first snapshot is thrown away; only the second, taken once layout has settled, is
    // checked.
    GuiTest::snapshot (viewport); // the wires settle the diagram's size
    const auto image = GuiTest::snapshot (viewport);
    const auto file = GuiTest::writePng (image, "viewport-comb-diagram.png");
    EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();

    using namespace Tamsel::Colours;
    const auto content = viewport.content.getBounds();
    // A 12-pixel frame on each side: 600 - 2 * 12 = 576 wide and 400 - 2 * 12 = 376 high.
    EXPECT_EQ (content, juce::Rectangle<int> (12, 12, 576, 376));

    // Row 380 lies inside the content, which spans rows 12 to 387, while row 4 and column 4 fall
    // in the frame.
    EXPECT_TRUE (GuiTest::isNear (image.getPixelAt (300, 380), Black)) << "content background";
    EXPECT_TRUE (GuiTest::isNear (image.getPixelAt (300, 4), Gray)) << "frame, top";
    EXPECT_TRUE (GuiTest::isNear (image.getPixelAt (4, 300), Gray)) << "frame, left";

    // The sum's centre is mapped into editor coordinates, which match the snapshot's because the
    // viewport is at (0, 0); 8 pixels left of it is still within the 24-pixel junction.
    const auto sumCentre = editor.getLocalPoint (&comb.sum, comb.sum.getLocalBounds().getCentre());
    EXPECT_TRUE (GuiTest::isNear (image.getPixelAt (sumCentre.x - 8, sumCentre.y), Gray)) << "junction body";
}

TEST_F (ViewportTest, TrailFollowsDownBackTopAndSetDiagram)
{
    GainDiagram top, middle, bottom, other;
    const auto buttonsVisible = [this]
    {
        // Besides reporting visibility, each call checks that the two buttons are shown or hidden
        // together.
        EXPECT_EQ (viewport.backButton.isVisible(), viewport.topButton.isVisible());
        return viewport.backButton.isVisible();
    };

    // Each row acts, then gives the diagram expected on show and the trail expected above it; rows
    // run in order, each starting from the state the previous one left.
    const struct
    {
        const char* step;
        std::function<void()> act;
        Tamsel::Diagram* current;
        juce::Array<Tamsel::Diagram*> trail;
    } steps[] = {
        { "down with nothing shown", [&] { viewport.traverseDown (middle); },           nullptr, {} },
        { "set",                    [&] { viewport.setDiagram (top); },                 &top,    {} },
        { "back at the top",        [&] { viewport.buttonClicked (&viewport.backButton); }, &top, {} },
        { "top at the top",         [&] { viewport.buttonClicked (&viewport.topButton); },  &top, {} },
        { "down",                   [&] { viewport.traverseDown (middle); },            &middle, { &top } },
        { "down again",             [&] { viewport.traverseDown (bottom); },            &bottom, { &top, &middle } },
        { "back",                   [&] { viewport.buttonClicked (&viewport.backButton); }, &middle, { &top } },
        { "top",                    [&] { viewport.buttonClicked (&viewport.topButton); },  &top, {} },
        { "down, then set",         [&] { viewport.traverseDown (middle); viewport.setDiagram (other); }, &other, {} },
        { "down, back to the top",  [&] { viewport.traverseDown (bottom); viewport.buttonClicked (&viewport.backButton); },
          &other, {} },
    };

    // For every shown diagram, the buttons are visible exactly when the trail is not empty, the
    // diagram is the content's only child, and it and every diagram on the trail count as in the
    // traversal.
    for (const auto& s : steps)
    {
        s.act();
        EXPECT_EQ (viewport.current(), s.current) << s.step;
        EXPECT_EQ (viewport.steps(), s.trail) << s.step;
        if (s.current != nullptr)
        {
            EXPECT_EQ (buttonsVisible(), ! s.trail.isEmpty()) << s.step;
            EXPECT_EQ (s.current->getParentComponent(), &viewport.content) << s.step;
            EXPECT_EQ (viewport.content.getNumChildComponents(), 1) << s.step;
            EXPECT_TRUE (viewport.isInTraversal (*s.current)) << s.step;
        }

        for (auto* step : s.trail)
            EXPECT_TRUE (viewport.isInTraversal (*step)) << s.step;
    }

    // In the last row bottom was visited and left again, so it no longer counts as in the
    // traversal.
    EXPECT_FALSE (viewport.isInTraversal (bottom));
}

TEST_F (ViewportTest, ShowsANewDiagramCentred)
{
    GainDiagram gain;
    viewport.setDiagram (gain);

    // Centred in the 576 by 376 content, the 120 by 60 diagram's top left is (288 - 60, 188 - 30)
    // = (228, 158).
    EXPECT_EQ (gain.getBounds(), juce::Rectangle<int> (288 - 60, 188 - 30, 120, 60));
}

TEST_F (ViewportTest, DisabledViewportIgnoresNavigationAndDimsItsChevrons)
{
    GainDiagram first, second;
    viewport.setDiagram (first);
    viewport.traverseDown (second);

    // Looks for a fully opaque pixel within 2 of the colour, so only solidly drawn chevron pixels
    // count, not blended ones.
    const auto chevronHasColour = [] (juce::Button& b, juce::Colour colour)
    {
        const auto image = GuiTest::snapshot (b);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() == 255 && GuiTest::isNear (image.getPixelAt (x, y), colour, 2))
                    return true;
        return false;
    };

    EXPECT_TRUE (chevronHasColour (viewport.backButton, Tamsel::Colours::White));

    // Disabling the viewport disables both buttons and draws the back chevron in black instead of
    // white.
    viewport.setEnabled (false);
    EXPECT_FALSE (viewport.backButton.isEnabled());
    EXPECT_FALSE (viewport.topButton.isEnabled());
    EXPECT_TRUE (chevronHasColour (viewport.backButton, Tamsel::Colours::Black));
    EXPECT_FALSE (chevronHasColour (viewport.topButton, Tamsel::Colours::White));

    // Each of these navigation calls is ignored while disabled: the shown diagram stays second and
    // the trail stays { first }.
    viewport.setDiagram (first);
    viewport.traverseDown (first);
    viewport.buttonClicked (&viewport.topButton);
    EXPECT_EQ (viewport.current(), &second);
    EXPECT_EQ (viewport.steps(), juce::Array<Tamsel::Diagram*> { &first });

    viewport.setEnabled (true);
    EXPECT_TRUE (viewport.backButton.isEnabled());
}

TEST_F (ViewportTest, DoubleClickOpensALinkedLabelAndReCentresElsewhere)
{
    GainDiagram gain;
    CombDiagram comb (&gain);
    viewport.setDiagram (comb);

    // Somewhere else: the diagram glides back to the centre.
    comb.setTopLeftPosition (10, 10);
    // The gain label has no nested diagram, so the comb stays the shown diagram and only the glide
    // starts.
    doubleClick (comb.gainLabel);
    EXPECT_TRUE (viewport.animator.isAnimating (&comb));
    EXPECT_EQ (viewport.current(), &comb);

    // While it glides, a double click does nothing, even on the linked label.
    doubleClick (comb.delayLabel);
    EXPECT_EQ (viewport.current(), &comb);

    // Passing true ends the glide at its destination: the content's centre, 576 / 2 and 376 / 2,
    // less half the diagram's size.
    viewport.animator.cancelAllAnimations (true);
    EXPECT_EQ (comb.getPosition(), juce::Point<int> (576 / 2 - comb.getWidth() / 2, 376 / 2 - comb.getHeight() / 2));

    // A single click changes nothing; a double click on the background re-centres.
    comb.setTopLeftPosition (10, 10);
    // No click count is set on this event, so it counts as a single click.
    viewport.mouseUp (GuiTest::mouseEvent (comb.delayLabel, { 5, 5 }));
    EXPECT_FALSE (viewport.animator.isAnimating());
    // The point is in the viewport's own coordinates, inside the content area.
    doubleClick (viewport, { 300, 380 });
    EXPECT_TRUE (viewport.animator.isAnimating (&comb));
    viewport.animator.cancelAllAnimations (true);

    // With no glide running, a double click on the linked label opens the nested diagram and puts
    // the comb on the trail.
    doubleClick (comb.delayLabel);
    EXPECT_EQ (viewport.current(), &gain);
    EXPECT_EQ (viewport.steps(), juce::Array<Tamsel::Diagram*> { &comb });
}

TEST_F (ViewportTest, DraggingABlockPansTheWholeDiagram)
{
    CombDiagram comb;
    viewport.setDiagram (comb);
    const auto start = comb.getPosition();
    const auto blockPosition = comb.gainLabel.getPosition();

    // As the viewport hears them, being a mouse listener of the block.
    viewport.mouseDown (GuiTest::mouseEvent (comb.gainLabel, { 10, 10 }));
    // From the press point (10, 10) to (40, 30) is an offset of (30, 20), applied to the diagram
    // rather than the block.
    viewport.mouseDrag (GuiTest::mouseEvent (comb.gainLabel, { 40, 30 }, { .dragged = true, .mouseDownPosition = { 10, 10 } }));
    EXPECT_EQ (comb.getPosition(), start + juce::Point<int> (30, 20));
    EXPECT_EQ (comb.gainLabel.getPosition(), blockPosition);

    // Far out of sight and back: nothing holds it in.
    viewport.mouseDrag (GuiTest::mouseEvent (comb.gainLabel, { -2000, 10 }, { .dragged = true, .mouseDownPosition = { 10, 10 } }));
    // The expected x adds this drag's offset of -2010 from the press point to the 30 the first
    // drag left.
    EXPECT_EQ (comb.getX(), start.x + 30 - 2010);
    viewport.mouseUp (GuiTest::mouseEvent (comb.gainLabel, { -2000, 10 }, { .dragged = true }));

    // The block drag ended on release with the diagram at (-1980, 20) from its start; dragging the
    // background by (1980, -20) brings it back exactly.
    viewport.mouseDown (GuiTest::mouseEvent (viewport, { 0, 200 }));
    viewport.mouseDrag (GuiTest::mouseEvent (viewport, { 1980, 180 }, { .dragged = true, .mouseDownPosition = { 0, 200 } }));
    EXPECT_EQ (comb.getPosition(), start + juce::Point<int> (0, 0));
}

TEST_F (ViewportTest, OneWheelNotchPansOnceWhereverThePointerIs)
{
    CombDiagram comb;
    viewport.setDiagram (comb);
    // The expectations below tie a vertical delta of 0.25 to 32 pixels and a sideways -0.5 to 64,
    // each moving the diagram against the delta's sign.
    const auto notch = GuiTest::wheelNotch (0.0f, 0.25f);

    // Over the background.
    auto y = comb.getY();
    viewport.mouseWheelMove (GuiTest::mouseEvent (viewport, { 300, 380 }), notch);
    EXPECT_EQ (comb.getY(), y - 32);

    // Over a block: the block passes the unused event up to its parents, and
    // the viewport hears it as the block's listener as well.
    y = comb.getY();
    const auto overBlock = GuiTest::mouseEvent (comb.delayLabel, { 5, 5 });
    comb.delayLabel.mouseWheelMove (overBlock, notch);
    viewport.mouseWheelMove (overBlock, notch);
    // The viewport heard the same event twice, once passed up from the block and once as its
    // listener, yet the diagram moves by a single 32-pixel step.
    EXPECT_EQ (comb.getY(), y - 32);

    // Over a chevron, which passes it up too.
    viewport.traverseDown (comb);
    y = comb.getY();
    // Only the button receives the event here, so the pan has to come from what it passes up.
    viewport.backButton.mouseWheelMove (GuiTest::mouseEvent (viewport.backButton, { 5, 5 }), notch);
    EXPECT_EQ (comb.getY(), y - 32);

    // Sideways.
    const auto x = comb.getX();
    viewport.mouseWheelMove (GuiTest::mouseEvent (viewport, { 300, 380 }), GuiTest::wheelNotch (-0.5f, 0.0f));
    EXPECT_EQ (comb.getX(), x + 64);
}

namespace
{
// Two blocks on one row: the input at the diagram's left edge and the output 200 pixels to its
// right.
struct TwoBlockDiagram : Tamsel::Diagram
{
    TwoBlockDiagram()
    {
        in.setBounds (0, 0, 80, 40);
        out.setBounds (200, 0, 80, 40);
        addDiagramInput (in);
        connect (in, out);
        addDiagramOutput (out);
    }

    Tamsel::Label in, out;
};

// True if any pixel of column x from fromY to toY inclusive is within 12 of the wire gray.
bool columnHasGray (const juce::Image& image, int x, int fromY, int toY)
{
    for (int y = fromY; y <= toY; ++y)
        if (GuiTest::isNear (image.getPixelAt (x, y), Tamsel::Colours::Gray, 12))
            return true;

    return false;
}
} // namespace

TEST_F (ViewportTest, InputLeadRunsFromTheLeftTerminalOnlyToInputsInSight)
{
    TwoBlockDiagram diagram;
    viewport.setDiagram (diagram);
    GuiTest::snapshot (viewport);

    // The input 200 pixels inside: a curve from the terminal, then a straight run.
    diagram.setTopLeftPosition (200, 120);
    // The content starts at (12, 12), so the input spans viewport columns 212 to 291 with its
    // middle on row 132 + 20 = 152; (150, 152) lies on the run leading to it.
    auto image = GuiTest::snapshot (viewport);
    EXPECT_TRUE (columnHasGray (image, 32, 170, 205)) << "the curve leaving the terminal";
    EXPECT_TRUE (GuiTest::isNear (image.getPixelAt (150, 152), Tamsel::Colours::Gray)) << "the straight run";

    // The input scrolled past the left edge: no lead at all.
    diagram.setTopLeftPosition (-100, 120);
    // At x = -100 the 80-wide input ends at -20, left of the content's edge, so column 32 must
    // stay free of gray.
    image = GuiTest::snapshot (viewport);
    EXPECT_FALSE (columnHasGray (image, 32, 170, 205));
}

TEST_F (ViewportTest, BlocksThatLeaveOrDieWhileShownAreNotDrawn)
{
    auto diagram = std::make_unique<CombDiagram>();
    // The extra input is owned outside the diagram, so the test can delete it while it is still on
    // show.
    auto extraInput = std::make_unique<Tamsel::Label>();
    extraInput->setBounds (0, 200, 40, 40);
    diagram->addDiagramInput (*extraInput);
    viewport.setDiagram (*diagram);
    GuiTest::snapshot (viewport);

    // One block is removed and deleted, another only removed; the test passes if painting twice
    // afterwards completes.
    diagram->removeChildComponent (extraInput.get());
    extraInput.reset();
    diagram->removeChildComponent (&diagram->outputLabel);
    GuiTest::snapshot (viewport);
    GuiTest::snapshot (viewport);
}

TEST_F (ViewportTest, ViewportDeletedBeforeItsDiagrams)
{
    GainDiagram gain;
    CombDiagram comb (&gain);
    auto doomed = std::make_unique<ViewportProbe>();
    editor.addAndMakeVisible (*doomed);
    doomed->setBounds (0, 0, 600, 400);
    doomed->setDiagram (comb);
    doomed->traverseDown (gain);
    // Back returns to the comb with an empty trail before the viewport is deleted.
    doomed->buttonClicked (&doomed->backButton);

    doomed.reset();

    // The diagram and its blocks have nobody left to call.
    EXPECT_EQ (comb.getParentComponent(), nullptr);
    // Each of these changes the diagram or a block that the deleted viewport had been showing.
    comb.setTopLeftPosition (5, 5);
    comb.delayLabel.setTopLeftPosition (130, 60);
    comb.addDiagramInput (comb.gainLabel);
    editor.addAndMakeVisible (comb);
    GuiTest::snapshot (editor);
}

TEST_F (ViewportTest, DiagramsDeletedBeforeTheirViewport)
{
    GainDiagram survivor;
    auto nested = std::make_unique<GainDiagram>();
    auto top = std::make_unique<CombDiagram> (nested.get());
    // Top and middle both link their delay labels to the same nested diagram.
    auto middle = std::make_unique<CombDiagram> (nested.get());
    viewport.setDiagram (*top);
    viewport.traverseDown (*middle);
    GuiTest::snapshot (viewport);

    // A link to a deleted diagram is no link: the double click re-centres.
    nested.reset();
    doubleClick (middle->delayLabel);
    EXPECT_EQ (viewport.current(), middle.get());
    // Passing false stops the glide where it is, without moving the diagram to its destination.
    viewport.animator.cancelAllAnimations (false);

    top.reset();
    middle.reset();
    // Deleting both the shown diagram and the one on the trail leaves nothing shown.
    EXPECT_EQ (viewport.current(), nullptr);

    // Everything the viewport does now finds nothing to show.
    GuiTest::snapshot (viewport);
    viewport.setBounds (0, 0, 500, 300);
    viewport.mouseDown (GuiTest::mouseEvent (viewport, { 100, 100 }));
    viewport.mouseDrag (GuiTest::mouseEvent (viewport, { 120, 100 }, { .dragged = true }));
    viewport.mouseUp (GuiTest::mouseEvent (viewport, { 120, 100 }, { .clicks = 2 }));
    viewport.mouseWheelMove (GuiTest::mouseEvent (viewport, { 100, 100 }), GuiTest::wheelNotch (0.0f, 0.25f));
    viewport.buttonClicked (&viewport.backButton);
    viewport.buttonClicked (&viewport.topButton);
    EXPECT_FALSE (viewport.backButton.isVisible());
    EXPECT_FALSE (viewport.isInTraversal (survivor));

    // After all that, the viewport still accepts and shows a new diagram.
    viewport.setDiagram (survivor);
    EXPECT_EQ (viewport.current(), &survivor);
}
