/*
 * Tests the toolkit diagram, which draws wires between its blocks, labels and junctions, in
 * paintOverChildren, shrinks itself around its visible children, keeps input and output roles and
 * sub-diagram links, and forgets blocks that leave or are deleted. DiagramProbe exposes protected
 * state, the last wire path and the role, connection and sub-diagram maps, so tests can read it
 * after a paint. describe reduces a path to a short string of integer coordinates for exact
 * comparison, and Block with its label and junction helpers builds the routing table's rows.
 * DiagramShapeTest builds its diagram off screen and shows it only when show() is called, and the
 * lifetime tests delete diagrams and blocks in either order, some from the blocks' own callbacks.
 */
#include "GuiTestSupport.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace
{
using Junction = Tamsel::Diagram::Junction;
using Direction = Junction::Direction;

// Re-exports protected members so tests can read wire paths, roles and links directly.
struct DiagramProbe : Tamsel::Diagram
{
    using Tamsel::Diagram::wirePath;
    using Tamsel::Diagram::inputs;
    using Tamsel::Diagram::outputs;
    using Tamsel::Diagram::connections;
    using Tamsel::Diagram::subDiagrams;

    // Adds up the size of each map value, counting every wire from every source rather than the
    // number of sources.
    int numberOfWires() const
    {
        int wires = 0;

        // JUCE HashMap iteration: next() must be called before the first value is read.
        for (ConnectionMap::Iterator i (connections); i.next();)
            wires += i.getValue().size();

        return wires;
    }
};

struct LabelProbe : Tamsel::Label
{
    using Tamsel::Label::hasSubDiagram;
};

// Writes path elements as M, L, Q, C and Z followed by their points, joined by spaces.
juce::String describe (const juce::Path& path)
{
    juce::StringArray parts;
    // Coordinates are cast to int, which truncates, so 10.7 prints as 10 and small rounding
    // differences between platforms do not break the exact string checks.
    const auto p = [] (float x, float y) { return juce::String ((int) x) + "," + juce::String ((int) y); };

    for (juce::Path::Iterator i (path); i.next();)
    {
        switch (i.elementType)
        {
            case juce::Path::Iterator::startNewSubPath: parts.add ("M " + p (i.x1, i.y1)); break;
            case juce::Path::Iterator::lineTo:          parts.add ("L " + p (i.x1, i.y1)); break;
            case juce::Path::Iterator::quadraticTo:     parts.add ("Q " + p (i.x1, i.y1) + " " + p (i.x2, i.y2)); break;
            case juce::Path::Iterator::cubicTo:         parts.add ("C " + p (i.x1, i.y1) + " " + p (i.x2, i.y2) + " " + p (i.x3, i.y3)); break;
            case juce::Path::Iterator::closePath:       parts.add ("Z"); break;
            // Any other element type adds nothing to the string.
            default: break;
        }
    }

    return parts.joinIntoString (" ");
}

void paintWires (Tamsel::Diagram& diagram)
{
    // A throwaway, cleared 400 by 400 ARGB image; only the side effects of painting are used, the
    // wire path left in the probe, any repaint requests and any resizing.
    juce::Image image (juce::Image::ARGB, 400, 400, true);
    juce::Graphics g (image);
    diagram.paintOverChildren (g);
}

// A block of a diagram: a label or a junction.
struct Block
{
    // Picks Junction when set, Tamsel::Label otherwise.
    bool junction;
    juce::Rectangle<int> bounds;

    // Returns an owned component with no parent and the row's bounds; the diagram only receives it
    // through connect.
    std::unique_ptr<juce::Component> make() const
    {
        std::unique_ptr<juce::Component> c;
        if (junction)
            c = std::make_unique<Junction>();
        else
            c = std::make_unique<Tamsel::Label>();

        c->setBounds (bounds);
        return c;
    }
};

// Labels default to 40 by 20; junctions are always 20 by 20.
Block label (int x, int y, int w = 40, int h = 20) { return { false, { x, y, w, h } }; }
Block junction (int x, int y) { return { true, { x, y, 20, 20 } }; }
} // namespace

TEST (DiagramWires, RouteBetweenSourceAndTarget)
{
    const struct
    {
        const char* name;
        Block source, target;
        std::optional<Direction> direction; // none: the two-argument connect
        const char* path;
    } cases[] = {
        { "level, rightwards",        label (0, 0),       label (100, 5),    {}, "M 40,10 L 100,15" },
        { "level, leftwards",         label (100, 0),     label (0, 5),      {}, "M 100,10 L 40,15" },
        { "9 apart: 64-pixel lead",   label (0, 0),       label (100, 9),    {},
          "M 40,10 C 104,10 40,19 104,19 M 104,19 C 104,19 100,19 100,19" },
        { "leftward lead",            label (100, 50),    label (0, 0),      {},
          "M 100,60 C 36,60 100,10 36,10 M 36,10 C 36,10 40,10 40,10" },
        { "junction above junction",  junction (0, 0),    junction (2, 50),  {}, "M 10,20 Q 11,35 12,50" },
        { "junction below junction",  junction (0, 50),   junction (0, 0),   {}, "M 10,50 Q 10,35 10,20" },
        { "label above junction",     label (0, 0),       junction (10, 50), {},
          "M 40,10 C 104,10 104,10 104,35 M 104,35 C 104,60 104,60 30,60" },
        { "junction, vertical first", junction (0, 0),    label (100, 100),  Direction::verticalFirst,
          "M 10,20 C 10,110 10,110 100,110" },
        { "junction, vertical alt",   junction (0, 0),    label (100, 100),  Direction::verticalFirstAlt,
          "M 10,20 C 10,110 10,110 100,110" },
        { "junction, sideways alt",   junction (0, 0),    label (100, 100),  Direction::horizontalFirstAlt,
          "M 20,10 C 100,10 100,10 100,110" },
        { "junction, no direction",   junction (0, 0),    label (100, 100),  {},
          "M 20,10 C 100,10 100,10 100,110" },
        { "label into junction",      label (0, 0),       junction (100, 100), {}, "M 40,10 C 110,10 110,10 110,100" },
        { "label into junction above", label (100, 100),  junction (0, 0),   {}, "M 100,110 C 10,110 10,110 10,20" },
        { "junctions, vertical, up-left", junction (100, 100), junction (0, 0), Direction::verticalFirst,
          "M 110,100 C 110,10 110,10 20,10" },
        { "junctions, sideways, down-right", junction (0, 0), junction (100, 100), Direction::horizontalFirst,
          "M 20,10 C 110,10 110,10 110,100" },
    };

    for (const auto& c : cases)
    {
        // Not visible: the diagram neither moves nor resizes anything.
        DiagramProbe diagram;
        const auto source = c.source.make();
        const auto target = c.target.make();

        // Every row that gives a direction has a junction source, so the dynamic_cast never yields
        // null here.
        if (c.direction.has_value())
            diagram.connect (*dynamic_cast<Junction*> (source.get()), *target, *c.direction);
        else
            diagram.connect (*source, *target);

        // wirePath is compared only after a paint, the point at which the test expects it to hold
        // this wire.
        paintWires (diagram);
        EXPECT_EQ (describe (diagram.wirePath), juce::String (c.path)) << c.name;
    }
}

TEST (DiagramWires, OnePairIsOneWireAndTheNewestDirectionHolds)
{
    DiagramProbe diagram;
    Junction source;
    Tamsel::Label target;
    source.setBounds (0, 0, 20, 20);
    target.setBounds (100, 100, 40, 20);

    diagram.connect (source, target, Direction::verticalFirst);
    // The second call names no direction and the third names horizontalFirst; the path must match
    // the last call's shape and the pair must still be one wire.
    diagram.connect (source, target);
    diagram.connect (source, target, Direction::horizontalFirst);

    EXPECT_EQ (diagram.numberOfWires(), 1);
    paintWires (diagram);
    EXPECT_EQ (describe (diagram.wirePath), "M 20,10 C 100,10 100,10 100,110");
}

TEST (DiagramWires, DotsTakeTheDiagramsSlotsAndJunctionEndsHaveNone)
{
    // The diagram sits in a 300 by 100 parent and is made visible so that it can be snapshotted.
    juce::Component parent;
    Tamsel::Diagram diagram;
    Tamsel::Label source, target;
    Junction node;
    parent.setSize (300, 100);
    parent.addAndMakeVisible (diagram);
    source.setBounds (0, 0, 40, 20);
    target.setBounds (100, 0, 40, 20);
    node.setBounds (200, 0, 20, 20);
    diagram.connect (source, target);
    diagram.connect (target, node);

    const auto image = GuiTest::snapshot (diagram);
    // Writes the snapshot to a file for looking at; none of the assertions read it.
    GuiTest::writePng (image, "diagram-dots.png");
    using namespace Tamsel::Colours;

    // A wire starting at a label: a Black dot ringed in Gray, over the wire.
    EXPECT_TRUE (GuiTest::isNear (image.getPixelAt (40, 10), Black));
    // Eight pixels above the wire's start, inside the dot's ring, where the ring colour shows.
    EXPECT_TRUE (GuiTest::isNear (image.getPixelAt (40, 2), Gray));
    // A wire ending at a label: a Gray dot ringed in Black, under the wire.
    EXPECT_TRUE (GuiTest::isNear (image.getPixelAt (100, 2), Black));
    // The end dot's centre is Gray and its ring is Black, the reverse of the start dot.
    EXPECT_TRUE (GuiTest::isNear (image.getPixelAt (100, 10), Gray));
    // The wire itself.
    EXPECT_TRUE (GuiTest::isNear (image.getPixelAt (70, 10), Gray));
    // A wire ending at a junction: no dot at the junction's edge.
    EXPECT_EQ (image.getPixelAt (200, 2).getAlpha(), 0);
}

TEST (DiagramWires, HiddenEndIsSkippedWithoutAskingForAnotherPaint)
{
    juce::Component parent;
    Tamsel::Diagram diagram;
    Tamsel::Label source, target, other;
    parent.addAndMakeVisible (diagram);
    source.setBounds (0, 0, 40, 20);
    target.setBounds (100, 0, 40, 20);
    other.setBounds (0, 50, 40, 20);
    // other is an input, so the diagram has a visible child even with target hidden.
    diagram.addDiagramInput (other);
    diagram.connect (source, target);
    // Hiding one end of the only wire means that wire must be skipped when painting.
    target.setVisible (false);

    // Returns a reference to the counter it attaches, so the test can clear and read it.
    auto& repaints = GuiTest::RepaintCounter::installOn (diagram);
    paintWires (diagram); // settles the size
    // Cleared after the first paint, so only the two later paints count, and neither may ask for
    // another repaint.
    repaints.count = 0;

    paintWires (diagram);
    paintWires (diagram);
    EXPECT_EQ (repaints.count, 0);
}

// The diagram is kept as an image: painting its window again draws no wire
// until the diagram or one of its blocks repaints.
TEST (DiagramWires, AreDrawnAgainOnlyWhenTheDiagramOrABlockRepaints)
{
    struct CountedDiagram : Tamsel::Diagram
    {
        void paintOverChildren (juce::Graphics& g) override
        {
            // Counts each wire drawing before handing on to the real paint.
            ++wirePaints;
            Tamsel::Diagram::paintOverChildren (g);
        }
        int wirePaints = 0;
    };

    juce::Component window;
    CountedDiagram diagram;
    Tamsel::Label source, target;
    window.setSize (300, 100);
    window.addAndMakeVisible (diagram);
    source.setBounds (0, 0, 40, 20);
    target.setBounds (100, 0, 40, 20);
    diagram.connect (source, target);
    GuiTest::snapshot (window); // the first paint may move and size the diagram
    // The second snapshot lets any move or resize made by the first one settle before counting
    // starts.
    GuiTest::snapshot (window);

    diagram.wirePaints = 0;
    // Two window paints with nothing changed must not draw the wires again.
    GuiTest::snapshot (window);
    GuiTest::snapshot (window);
    EXPECT_EQ (diagram.wirePaints, 0) << "the window's paints drew the unchanged diagram again";

    // A repaint of one block must lead to exactly one wire drawing on the next window paint.
    target.repaint();
    GuiTest::snapshot (window);
    EXPECT_EQ (diagram.wirePaints, 1) << "a block's repaint did not draw the wires again";
}

namespace
{
// Diagrams are built off screen and then shown, as their owners do.
class DiagramShapeTest : public ::testing::Test
{
protected:
    DiagramShapeTest()
    {
        // The diagram's top-left is set to (100, 100) while it is still off screen; its children's
        // bounds are given in its own coordinates.
        parent.setSize (400, 400);
        diagram.setTopLeftPosition (100, 100);
    }

    void show() { parent.addAndMakeVisible (diagram); }

    // Converts a child's origin to parent coordinates, so tests can check that shrink-wrapping
    // leaves blocks where they were on screen.
    juce::Point<int> onScreen (juce::Component& c) { return parent.getLocalPoint (&c, juce::Point<int>()); }

    juce::Component parent;
    DiagramProbe diagram;
    Tamsel::Label a, b, c;
};
} // namespace

TEST_F (DiagramShapeTest, HugsItsChildrenWithoutMovingThemOnScreen)
{
    a.setBounds (30, 40, 40, 20);
    b.setBounds (130, 40, 40, 20);
    diagram.connect (a, b);
    // While hidden the diagram does not move its children.
    EXPECT_EQ (a.getPosition(), juce::Point<int> (30, 40)) << "nothing moves while the diagram is hidden";

    show();
    // Shown, the diagram hugs a at 30 and b ending at 170 inside its old origin: x 100 + 30 = 130,
    // width 170 - 30 = 140.
    EXPECT_EQ (diagram.getBounds(), juce::Rectangle<int> (130, 140, 140, 20));
    // Children are shifted by the same 30 and 40 the diagram moved, so a lands at its own origin.
    EXPECT_EQ (a.getPosition(), juce::Point<int> (0, 0));
    EXPECT_EQ (onScreen (a), juce::Point<int> (130, 140));
    EXPECT_EQ (onScreen (b), juce::Point<int> (230, 140));

    b.setTopLeftPosition (100, 60); // a child moved by its owner
    // b moved to y 60 now ends at 80, so the height grows from 20 to 80 while the width stays 140.
    EXPECT_EQ (diagram.getBounds(), juce::Rectangle<int> (130, 140, 140, 80));
}

TEST_F (DiagramShapeTest, LeftwardLeadShiftsChildrenRightAndTheDiagramLeft)
{
    a.setBounds (50, 0, 40, 20);
    b.setBounds (0, 100, 40, 20);
    diagram.connect (a, b);
    show();
    const auto aOnScreen = onScreen (a);
    const auto bOnScreen = onScreen (b);
    const auto diagramX = diagram.getX();

    // Painting shifts every child 14 pixels right and the diagram 14 pixels left: a goes from 50
    // to 64 and b from 0 to 14, with both unmoved on screen.
    paintWires (diagram); // the lead reaches 14 pixels left of b
    EXPECT_EQ (a.getX(), 64);
    EXPECT_EQ (b.getX(), 14);
    EXPECT_EQ (diagram.getX(), diagramX - 14);
    EXPECT_EQ (onScreen (a), aOnScreen);
    EXPECT_EQ (onScreen (b), bOnScreen);

    // Settled: neither another shrink-wrap nor another paint moves anything.
    diagram.updateSize();
    paintWires (diagram);
    EXPECT_EQ (a.getX(), 64);
    EXPECT_EQ (diagram.getX(), diagramX - 14);
}

TEST_F (DiagramShapeTest, NothingVisibleCollapsesToNothingAndLeavesTheChildrenWhereTheyAre)
{
    a.setBounds (30, 40, 40, 20);
    b.setBounds (70, 80, 40, 20);
    // Added straight as children, with no input, output or wire role.
    diagram.addAndMakeVisible (a);
    diagram.addAndMakeVisible (b);
    show();
    const auto aPosition = a.getPosition();
    const auto bPosition = b.getPosition();

    // Hides both and collapses the diagram to zero size without moving the hidden children.
    diagram.updateChildren(); // neither is an input, output or wire end

    EXPECT_FALSE (a.isVisible());
    EXPECT_FALSE (b.isVisible());
    EXPECT_EQ (diagram.getWidth(), 0);
    EXPECT_EQ (diagram.getHeight(), 0);
    EXPECT_EQ (a.getPosition(), aPosition);
    EXPECT_EQ (b.getPosition(), bPosition);

    // Giving a a role shows it alone, so the diagram is exactly a's 40 pixels wide.
    diagram.addDiagramInput (a);
    EXPECT_TRUE (a.isVisible());
    EXPECT_FALSE (b.isVisible());
    EXPECT_EQ (diagram.getBounds().getWidth(), 40);
}

TEST_F (DiagramShapeTest, ChildThatLeavesTakesItsWiresAndRolesWithIt)
{
    a.setBounds (0, 0, 40, 20);
    b.setBounds (100, 0, 40, 20);
    c.setBounds (0, 50, 40, 20);
    diagram.addDiagramInput (a);
    diagram.addDiagramOutput (b);
    // c has an input role but no wires, so its removal tests role clean-up on its own.
    diagram.addDiagramInput (c); // no wires
    diagram.connect (a, b);
    show();

    // Removing b must drop its wire and output role; removing c must drop its input role; a keeps
    // its role.
    diagram.removeChildComponent (&b);
    diagram.removeChildComponent (&c);

    EXPECT_EQ (diagram.numberOfWires(), 0);
    EXPECT_FALSE (diagram.outputs.contains (&b));
    EXPECT_FALSE (diagram.inputs.contains (&c));
    EXPECT_TRUE (diagram.inputs.contains (&a));

    // The diagram no longer follows them.
    const auto size = diagram.getBounds();
    // A removed child moving must no longer resize the diagram, so the diagram has stopped
    // listening to it.
    b.setBounds (500, 500, 40, 20);
    EXPECT_EQ (diagram.getBounds(), size);
}

TEST_F (DiagramShapeTest, ChildrenGetAGrayBodyWheneverTheChildrenChange)
{
    show();
    diagram.addDiagramInput (a);
    // A colour other than Gray set on a block, as a hover would set it.
    a.setColour (Tamsel::backgroundColourId, Tamsel::Colours::LightGray); // hovered

    // Adding any child resets every child's background to Gray, including ones already present.
    diagram.addDiagramInput (b);
    EXPECT_EQ (a.findColour (Tamsel::backgroundColourId, false), Tamsel::Colours::Gray);
    EXPECT_EQ (b.findColour (Tamsel::backgroundColourId, false), Tamsel::Colours::Gray);
}

TEST (DiagramLinks, SubDiagramFlagsOnlyToolkitLabels)
{
    DiagramProbe diagram;
    Tamsel::Diagram first, second;
    LabelProbe block;
    Junction node;
    juce::Label foreignLabel;

    // Linking the same label twice keeps only the second diagram.
    diagram.setSubDiagram (block, first);
    diagram.setSubDiagram (block, second);
    // Junctions and plain juce::Label blocks are still recorded in the map; only the toolkit
    // label's flag is checked.
    diagram.setSubDiagram (node, first);
    diagram.setSubDiagram (foreignLabel, first);

    EXPECT_TRUE (block.hasSubDiagram);
    // Map values expose getComponent, so each entry points at the linked diagram.
    EXPECT_EQ (diagram.subDiagrams[&block].getComponent(), &second);
    EXPECT_EQ (diagram.subDiagrams[&node].getComponent(), &first);
    EXPECT_EQ (diagram.subDiagrams[&foreignLabel].getComponent(), &first);
    EXPECT_EQ (block.getParentComponent(), nullptr) << "linking does not adopt the label";
}

TEST (DiagramLifetime, DiagramDeletedBeforeItsBlocks)
{
    juce::Component parent;
    Tamsel::Label a, b;
    auto diagram = std::make_unique<Tamsel::Diagram>();
    parent.addAndMakeVisible (*diagram);
    a.setBounds (0, 0, 40, 20);
    b.setBounds (100, 0, 40, 20);
    diagram->connect (a, b);
    // b leaves the diagram but stays alive, so both a child and a former child outlive the
    // diagram.
    diagram->removeChildComponent (&b); // b leaves but lives on

    diagram.reset();

    // Neither block may call the deleted diagram.
    a.setBounds (10, 10, 50, 20);
    // The test passes if these moves and the reparenting run without reaching the deleted diagram.
    b.setBounds (10, 10, 50, 20);
    parent.addAndMakeVisible (a);
}

TEST (DiagramLifetime, BlocksDeletedBeforeTheirDiagram)
{
    // The diagram is off screen, so it hears of the deletions only as their
    // listener.
    DiagramProbe diagram;
    Tamsel::Diagram nested;
    auto a = std::make_unique<Tamsel::Label>();
    auto b = std::make_unique<Tamsel::Label>();
    auto c = std::make_unique<Tamsel::Label>();
    diagram.addDiagramInput (*a);
    diagram.addDiagramOutput (*c);
    diagram.connect (*a, *b);
    diagram.setSubDiagram (*b, nested);

    // Deleting b must remove its wire and its sub-diagram link; deleting c must remove its output
    // role.
    b.reset();
    c.reset();
    EXPECT_EQ (diagram.numberOfWires(), 0);
    // No map entry may be left keyed by a null pointer after its block is gone.
    EXPECT_FALSE (diagram.subDiagrams.contains (nullptr));
    EXPECT_EQ (diagram.outputs.size(), 0);

    paintWires (diagram);
    diagram.setVisible (true);
    // The diagram is then shown and refreshed, after which deleting the remaining input a must
    // also clear it from the inputs.
    diagram.updateChildren();
    a.reset();
    paintWires (diagram);
    EXPECT_EQ (diagram.inputs.size(), 0);
}

TEST (DiagramLifetime, ChildrenThatDeleteOthersWhenHiddenOrMoved)
{
    // A block whose own code runs when the diagram hides or moves it.
    struct Reacting : public Tamsel::Label
    {
        // Each Reacting block runs its callback from inside the diagram's own hide and move calls,
        // so a callback can delete children while the diagram is still working through them.
        void visibilityChanged() override { if (! isVisible() && onHidden) onHidden(); }
        void moved() override { if (onMoved) onMoved(); }
        std::function<void()> onHidden, onMoved;
    };

    juce::Component parent;
    parent.setSize (400, 400);
    DiagramProbe diagram;
    parent.addAndMakeVisible (diagram);

    Tamsel::Label a, b;
    a.setBounds (20, 20, 40, 20);
    b.setBounds (120, 20, 40, 20);

    // Blocks without a role; the first that is hidden for it deletes them all.
    std::vector<std::unique_ptr<Reacting>> loose;

    for (int i = 0; i < 20; ++i)
    {
        loose.push_back (std::make_unique<Reacting>());
        loose.back()->setBounds (20, 100 + 30 * i, 40, 20);
        diagram.addAndMakeVisible (*loose.back());
        // Each loose block's callback deletes every loose block, so the first one hidden deletes
        // the rest while the diagram is still going through its children.
        loose.back()->onHidden = [&loose] { loose.clear(); };
    }

    // Connecting a and b refreshes the children, which hides the loose blocks since they have no
    // role.
    diagram.connect (a, b);

    EXPECT_TRUE (loose.empty());
    EXPECT_EQ (diagram.getNumChildComponents(), 2);
    // Only a and b are left: a from 20 to b's right edge at 160 is 140 wide and one row of 20
    // high.
    EXPECT_EQ (diagram.getBounds().getWidth(), 140) << "hugs what is left";
    EXPECT_EQ (diagram.getBounds().getHeight(), 20) << "hugs what is left";

    // Shifted back by the shrink-wrap, a block deletes the inputs after it.
    Reacting mover;
    mover.setBounds (20, 60, 40, 20);
    // mover is an input, so it stays visible and counts towards the diagram's bounds.
    diagram.addDiagramInput (mover);

    for (int i = 0; i < 20; ++i)
    {
        loose.push_back (std::make_unique<Reacting>());
        loose.back()->setBounds (20, 100 + 30 * i, 40, 20);
        diagram.addDiagramInput (*loose.back());
    }

    int moves = 0;
    // The first move is the test's own; the second is the diagram shifting mover back to its left
    // edge, and that one deletes the twenty inputs added after mover.
    mover.onMoved = [&] { if (++moves == 2) loose.clear(); };
    // x -30 puts mover left of the diagram's edge, forcing a shrink-wrap that moves it again.
    mover.setTopLeftPosition (-30, 60);

    EXPECT_EQ (moves, 2);
    EXPECT_EQ (mover.getX(), 0) << "shifted back to the diagram's left edge";
    // a, b and mover remain once the later inputs have been deleted mid-shift.
    EXPECT_EQ (diagram.getNumChildComponents(), 3);
}
