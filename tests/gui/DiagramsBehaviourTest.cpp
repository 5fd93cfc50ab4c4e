/*
 * Drives Tamsel::Viewport and the reverb diagram classes the way the editor does, and checks what
 * the user sees. A fixture puts the navigator in a window at the editor's size and opens blocks by
 * handing a double click's mouse-up to the viewport. A probe subclass reads the shown diagram, the
 * length of its trail and its animator. Further tests hide Schroeder comb blocks per variant and
 * check where blocks, taps and bend points stand relative to each other. The last test renders a
 * sheet of diagrams to a PNG; several tests paint with GuiTest::snapshot first, since diagrams
 * settle their size while painting.
 */
#include "DiagramsTestSupport.h"

#include <memory>

using namespace DiagramsTest;
using namespace Tamsel::Diagrams;

namespace
{
// Exposes the viewport's protected state for the checks: the diagram now shown, the number of
// entries in its trail, and its animator, so a test can finish a glide at once.
struct ViewportProbe : Tamsel::Viewport
{
    // Null once the shown diagram has been destroyed, as the destruction test expects.
    Tamsel::Diagram* current() const { return currentDiagram.getComponent(); }
    // After three opens below the room this is 3.
    int depth() const { return trail.size(); }
    juce::ComponentAnimator& glide() { return animator; }
};

// The editor's navigator: 842 by 360, with a diagram on show.
class DiagramNavigation : public ::testing::Test
{
protected:
    DiagramNavigation()
    {
        window.setSize (850, 644);
        window.addAndMakeVisible (viewport);
        // The viewport spans the window's width less 8 px, from (3, 280) to (845, 640).
        viewport.setBounds (3, 280, 842, 360);
    }

    // A double click on a block, as the user opens what it links to.
    void open (juce::Component& block)
    {
        // The event is built against the block at its local point (5, 5) with a click count of
        // two, and is given straight to the viewport's mouseUp rather than to the block.
        viewport.mouseUp (GuiTest::mouseEvent (block, { 5, 5 }, { .clicks = 2 }));
    }

    juce::String shownTitle() const
    {
        // Gives "(nothing)" when no diagram is shown, so a failed check prints a readable title
        // instead of dereferencing null.
        return viewport.current() != nullptr ? viewport.current()->getName() : juce::String ("(nothing)");
    }

    juce::Component window;
    ViewportProbe viewport;
};

// The centre is in the parent's coordinates, since getBounds is relative to the parent; the
// placement tests compare blocks of one diagram this way.
juce::Point<int> centreOf (const juce::Component& c)
{
    return c.getBounds().getCentre();
}
} // namespace

TEST_F (DiagramNavigation, MediumRoomOpensFourLevelsDown)
{
    GardnermediumReverb room;
    viewport.setDiagram (room);

    // Each open goes one level deeper: the room, then its double-nested all-pass, then that
    // filter's second all-pass, then the all-pass's modulated delay.
    open (room.doubleNestedLabel);
    EXPECT_EQ (shownTitle(), "Double-Nested, All-Pass Filter");
    open (room.doubleNested.allpassLabel2);
    EXPECT_EQ (shownTitle(), "All-Pass Filter");
    open (room.doubleNested.allpass2.delayLabel);
    EXPECT_EQ (shownTitle(), "Modulated Delay");
    // The shown diagram must be that very member object, not just one with the same title.
    EXPECT_EQ (viewport.current(), &room.doubleNested.allpass2.moddelay);
    // Three opens below the room leave three entries in the trail.
    EXPECT_EQ (viewport.depth(), 3);
    // The room still counts as part of the traversal, though it is no longer the diagram shown.
    EXPECT_TRUE (viewport.isInTraversal (room));
}

TEST_F (DiagramNavigation, BlocksOpenTheDiagramTheirNameSays)
{
    // Each case names a reverb, builds it fresh, picks one linked block by casting the diagram
    // back to its class, and gives the title that block should open.
    const struct
    {
        const char* reverb;
        std::function<std::unique_ptr<Tamsel::Diagram>()> make;
        std::function<juce::Component&(Tamsel::Diagram&)> block;
        const char* opens;
    } cases[] = {
        { "Schroeder comb", [] { return std::make_unique<SchroederReverb>(); },
          [] (auto& d) -> juce::Component& { return static_cast<SchroederReverb&> (d).combLabel5; },
          "Feed-Back Comb Filter" },
        { "Moorer comb", [] { return std::make_unique<MoorerReverb>(); },
          [] (auto& d) -> juce::Component& { return static_cast<MoorerReverb&> (d).combLabel2; },
          "Low-Pass, Feed-Back Comb Filter" },
        { "Moorer ER", [] { return std::make_unique<MoorerReverb>(); },
          [] (auto& d) -> juce::Component& { return static_cast<MoorerReverb&> (d).earlyReflectionsLabel; },
          "Early-Reflections Network" },
        { "FDN delay", [] { return std::make_unique<FDNReverb>(); },
          [] (auto& d) -> juce::Component& { return static_cast<FDNReverb&> (d).delayLabel3; },
          "Modulated Delay" },
        { "plate damping", [] { return std::make_unique<DattorroReverb>(); },
          [] (auto& d) -> juce::Component& { return static_cast<DattorroReverb&> (d).upperDampingLabel; },
          "Feed-Back Comb Filter" },
        { "plate diffuser", [] { return std::make_unique<DattorroReverb>(); },
          [] (auto& d) -> juce::Component& { return static_cast<DattorroReverb&> (d).diffuserLabel4; },
          "All-Pass Filter" },
        { "small room LPF", [] { return std::make_unique<GardnersmallReverb>(); },
          [] (auto& d) -> juce::Component& { return static_cast<GardnersmallReverb&> (d).lowpassLabel; },
          "Bi-Quad Low-Pass Filter" },
        { "large room NAPF", [] { return std::make_unique<GardnerlargeReverb>(); },
          [] (auto& d) -> juce::Component& { return static_cast<GardnerlargeReverb&> (d).nestedLabel; },
          "Nested All-Pass Filter" },
    };

    for (const auto& c : cases)
    {
        // Failures inside the loop are tagged with the case's name.
        SCOPED_TRACE (c.reverb);
        const auto reverb = c.make();
        viewport.setDiagram (*reverb);
        open (c.block (*reverb));
        EXPECT_EQ (shownTitle(), c.opens);
        // Shows the reverb itself again before the unique_ptr destroys it at the end of the
        // iteration.
        viewport.setDiagram (*reverb);
    }
}

TEST_F (DiagramNavigation, PlainDelayBlocksOpenNothing)
{
    DattorroReverb plate;
    viewport.setDiagram (plate);
    // The upper tank delay of the plate has no link, so the double click leaves the plate shown.
    open (plate.upperDelayLabel1);
    EXPECT_EQ (viewport.current(), &plate);
    // Moves any running animation to its end position at once, before plate leaves scope while the
    // fixture's viewport lives on.
    viewport.glide().cancelAllAnimations (true);

    NestedtwoFilter doubleNested;
    viewport.setDiagram (doubleNested);
    open (doubleNested.delayLabel);
    EXPECT_EQ (viewport.current(), &doubleNested);
    viewport.glide().cancelAllAnimations (true);
}

TEST_F (DiagramNavigation, ReverbDestroyedWhileOneOfItsFiltersIsShown)
{
    // Owned through a unique_ptr so that it can be destroyed mid-test while one of its members is
    // on show.
    auto reverb = std::make_unique<SchroederReverb>();
    viewport.setDiagram (*reverb);
    open (reverb->allpassLabel2);
    open (reverb->allpass2.delayLabel);
    // ASSERT stops the test here if navigation failed, since the checks below rely on the moddelay
    // being shown.
    ASSERT_EQ (viewport.current(), &reverb->allpass2.moddelay);

    // Destroys the reverb and, with it, allpass2.moddelay, the diagram on show.
    reverb.reset();

    // The navigator outlives the diagrams it showed, as in the editor.
    GuiTest::snapshot (window);
    EXPECT_EQ (viewport.current(), nullptr);
}

//==============================================================================
TEST (SchroederVariants, HiddenCombBlocksStayHiddenAndLeaveTheOutline)
{
    SchroederReverb reverb;
    Stage stage;
    stage.show (reverb);
    GuiTest::snapshot (stage);
    // All eight comb blocks are visible at this point, so this is the height the last variant must
    // come back to.
    const auto eightCombsHeight = reverb.getHeight();

    // The blocks the editor shows per variant: the middle four, six or all eight.
    const struct
    {
        const char* variant;
        bool outer, second; // combLabel1 and 8, combLabel2 and 7
    } variants[] = { { "Four", false, false }, { "Six", false, true }, { "Eight", true, true } };

    // Starts at 0, so the first, four-comb variant need only have a positive height.
    int previousHeight = 0;

    for (const auto& v : variants)
    {
        SCOPED_TRACE (v.variant);
        reverb.combLabel1.setVisible (v.outer);
        reverb.combLabel8.setVisible (v.outer);
        reverb.combLabel2.setVisible (v.second);
        reverb.combLabel7.setVisible (v.second);

        // Two paints: as elsewhere, the first lets the diagram take in its changed blocks and
        // wires, and the second is taken at the settled size.
        GuiTest::snapshot (stage);
        GuiTest::snapshot (stage);

        EXPECT_EQ (reverb.combLabel1.isVisible(), v.outer);
        EXPECT_EQ (reverb.combLabel2.isVisible(), v.second);
        EXPECT_EQ (reverb.combLabel7.isVisible(), v.second);
        EXPECT_EQ (reverb.combLabel8.isVisible(), v.outer);

        for (auto* middle : { &reverb.combLabel3, &reverb.combLabel4, &reverb.combLabel5, &reverb.combLabel6 })
            EXPECT_TRUE (middle->isVisible());

        // Hidden blocks stay recorded; they just take no room.
        EXPECT_EQ (DiagramProbe::inputsOf (reverb).size(), 8);
        // Hiding blocks removes no wires either; the Schroeder shape keeps its 11.
        EXPECT_EQ (numberOfWires (reverb), 11);
        // Height grows strictly from variant to variant, as four, six, then eight blocks take
        // room.
        EXPECT_GT (reverb.getHeight(), previousHeight);
        previousHeight = reverb.getHeight();
    }

    EXPECT_EQ (reverb.getHeight(), eightCombsHeight);
}

//==============================================================================
// Where the blocks stand relative to each other: the spots the pictures rely on.
TEST (DiagramPlacement, ControlWiresMeetTheDelayBlockAtItsTopCentre)
{
    Predelay predelay;
    Moddelay moddelay;

    // The control point stands at the horizontal centre of the block, on its top edge, in the
    // diagram's coordinates.
    EXPECT_EQ (predelay.controlPoint.getPosition(),
               juce::Point<int> (centreOf (predelay.samplesLabel).x, predelay.samplesLabel.getY()));
    EXPECT_EQ (moddelay.controlPoint.getPosition(),
               juce::Point<int> (centreOf (moddelay.delayLabel).x, moddelay.delayLabel.getY()));
    // It has no size: it is a point that wires end at, not a painted block.
    EXPECT_TRUE (predelay.controlPoint.getBounds().isEmpty());
}

TEST (DiagramPlacement, BranchPointsSitOnTheWiresTheyTapInto)
{
    // True when the tap's centre is within 8 px vertically of both blocks' centres, and the tap
    // stands wholly between the right edge of from and the left edge of to.
    const auto onLevelWire = [] (const juce::Component& tap, const juce::Component& from, const juce::Component& to)
    {
        const auto c = centreOf (tap);
        return std::abs (c.y - centreOf (from).y) < 9 && std::abs (c.y - centreOf (to).y) < 9
            && from.getRight() <= tap.getX() && tap.getRight() <= to.getX();
    };

    AllpassFilter allpass;
    EXPECT_TRUE (onLevelWire (allpass.feedforwardTap, allpass.inputSum, allpass.delayLabel));
    EXPECT_TRUE (onLevelWire (allpass.feedbackTap, allpass.delayLabel, allpass.outputSum));

    NestedallpassFilter nested;
    EXPECT_TRUE (onLevelWire (nested.feedbackTap, nested.allpassLabel, nested.outputSum));
    NestedtwoFilter doubleNested;
    EXPECT_TRUE (onLevelWire (doubleNested.feedbackTap, doubleNested.allpassLabel2, doubleNested.outputSum));

    LPCombFilter lowpassComb;
    EXPECT_TRUE (onLevelWire (lowpassComb.lowpassTap, lowpassComb.feedbackMultiply, lowpassComb.lowpassDelayLabel));

    GardnersmallReverb small;
    EXPECT_TRUE (onLevelWire (small.tap1, small.doubleNestedLabel, small.nestedLabel));
    GardnermediumReverb medium;
    EXPECT_TRUE (onLevelWire (medium.tap1, medium.doubleNestedLabel, medium.delayLabel1));
    EXPECT_TRUE (onLevelWire (medium.tap2, medium.delayLabel2, medium.delayLabel3));
    GardnerlargeReverb large;
    EXPECT_TRUE (onLevelWire (large.tap1, large.delayLabel1, large.delayLabel2));
    EXPECT_TRUE (onLevelWire (large.tap2, large.delayLabel3, large.delayLabel4));

    // The network's branch points stand at their delay block's centre height,
    // between the block and the output sum.
    FDNReverb network;
    // Matching indexes pair each delay block with its feedback tap.
    const juce::Component* delays[] = { &network.delayLabel1, &network.delayLabel2, &network.delayLabel3, &network.delayLabel4 };
    const juce::Component* taps[] = { &network.feedbackTap1, &network.feedbackTap2, &network.feedbackTap3, &network.feedbackTap4 };

    for (int i = 0; i < 4; ++i)
    {
        // An exact match here, unlike the 8 px allowed above; the message names the line as 1 to
        // 4.
        EXPECT_EQ (centreOf (*taps[i]).y, centreOf (*delays[i]).y) << "line " << i + 1;
        EXPECT_LT (delays[i]->getRight(), taps[i]->getX());
        EXPECT_LT (taps[i]->getRight(), network.outputSum.getX());
    }
}

TEST (DiagramPlacement, EarlyReflectionTapsStandInColumns)
{
    EarlyReflections network;

    for (size_t i = 0; i < EarlyReflections::numberOfTaps; ++i)
    {
        SCOPED_TRACE (i + 1);
        // Each tap's sum stands in the same column as its multiply, and its gain label stands left
        // of the multiply at the same centre height.
        EXPECT_EQ (network.tapSums[i].getX(), network.tapMultiplies[i].getX());
        EXPECT_EQ (centreOf (network.tapGainLabels[i]).y, centreOf (network.tapMultiplies[i]).y);
        EXPECT_LT (network.tapGainLabels[i].getRight(), network.tapMultiplies[i].getX());

        if (i > 0)
        {
            // Delay blocks stand every 96 px.
            EXPECT_EQ (network.tapDelayLabels[i].getX() - network.tapDelayLabels[i - 1].getX(), 96);
            // The sums also step by 96, except that the eighth sum (i == 7) stands 104 px right of
            // the seventh.
            EXPECT_EQ (network.tapSums[i].getX() - network.tapSums[i - 1].getX(), i == 7 ? 104 : 96);
        }
    }
}

TEST (DiagramPlacement, PlateTankRowsMirrorEachOther)
{
    DattorroReverb plate;
    // Both arrays list the tank blocks in the same order, so index i pairs a block of the upper
    // row with its counterpart below.
    const juce::Component* upper[] = { &plate.upperAllpassLabel1, &plate.upperDelayLabel1, &plate.upperDampingLabel,
                                       &plate.upperAllpassLabel2, &plate.upperDelayLabel2, &plate.upperOutputTap };
    const juce::Component* lower[] = { &plate.lowerAllpassLabel1, &plate.lowerDelayLabel1, &plate.lowerDampingLabel,
                                       &plate.lowerAllpassLabel2, &plate.lowerDelayLabel2, &plate.lowerOutputTap };

    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (upper[i]->getX(), lower[i]->getX());
        // The lower row is 200 px below the upper one, measured between centres.
        EXPECT_EQ (centreOf (*lower[i]).y - centreOf (*upper[i]).y, 200);
    }

    // The diffused signal splits right of the last diffuser, and the tank
    // wires turn left of the first tank all-passes.
    for (auto* split : { &plate.upperSplitPoint, &plate.lowerSplitPoint })
    {
        EXPECT_TRUE (split->getBounds().isEmpty());
        // The split points stand at x 430, which must be right of the fourth diffuser's right
        // edge.
        EXPECT_EQ (split->getX(), 430);
        EXPECT_GT (split->getX(), plate.diffuserLabel4.getRight());
    }

    for (auto* bend : { &plate.upperBendPoint, &plate.lowerBendPoint })
    {
        EXPECT_TRUE (bend->getBounds().isEmpty());
        // Compared only with the upper first all-pass, which shares its x with the lower one by
        // the loop above.
        EXPECT_LT (bend->getX(), plate.upperAllpassLabel1.getX());
    }
}

//==============================================================================
TEST (DiagramPictures, EveryDiagramRendersInTheEditorsNavigator)
{
    SchroederReverb schroeder;
    MoorerReverb moorer;
    FDNReverb network;
    DattorroReverb plate;
    GardnersmallReverb small;
    GardnermediumReverb medium;
    GardnerlargeReverb large;
    Gain gain;
    Predelay predelay;

    // A few values written as the editor will, so that markup shows too.
    network.matrixLabel.setText ("\\array 0 & 1 & 1 & 0 &// -1 & 0 & 0 & -1 &// 1 & 0 & 0 & -1 &// 0 & 1 & -1 & 0 \\end",
                                 juce::sendNotification);
    // Leaves the six-comb variant on the Schroeder picture, so the sheet also shows a diagram with
    // hidden blocks.
    schroeder.combLabel1.setVisible (false);
    schroeder.combLabel8.setVisible (false);

    // Eighteen diagrams: the seven reverbs, the gain and pre-delay blocks, and nine nested filters
    // reached through members of the reverbs.
    Tamsel::Diagram* diagrams[] = { &schroeder, &moorer, &network, &plate, &small, &medium, &large,
                                    &gain, &predelay, &schroeder.comb1, &schroeder.allpass1,
                                    &moorer.comb1, &moorer.earlyReflections, &plate.inputDamping,
                                    &small.lowpass, &small.nested, &small.doubleNested, &schroeder.comb1.moddelay };

    constexpr int columns = 3, width = 842, height = 360;
    // Eighteen diagrams over three columns make six rows, so the sheet is 2526 by 2160 px.
    const int rows = (int) std::size (diagrams) / columns;
    juce::Image sheet (juce::Image::RGB, columns * width, rows * height, true);

    juce::Component window;
    window.setSize (width, height);
    Tamsel::Viewport viewport;
    window.addAndMakeVisible (viewport);
    viewport.setBounds (0, 0, width, height);

    {
        // The Graphics lives only in this block, so all drawing onto the sheet is finished before
        // the sheet is written.
        juce::Graphics g (sheet);

        for (int i = 0; i < (int) std::size (diagrams); ++i)
        {
            viewport.setDiagram (*diagrams[i]);
            GuiTest::snapshot (viewport); // lets the diagram take in its wires
            // Set again once the diagram has taken in its wires, before the snapshot that goes
            // onto the sheet.
            viewport.setDiagram (*diagrams[i]);
            // Cell i is at ((i % 3) * 842, (i / 3) * 360); diagram 4, the small room, lands at
            // (842, 360).
            g.drawImageAt (GuiTest::snapshot (viewport), (i % columns) * width, (i / columns) * height);
        }
    }

    const auto file = GuiTest::writePng (sheet, "diagrams.png");
    // Reading the file back checks that a valid image of the sheet's size was written.
    const auto reloaded = juce::ImageFileFormat::loadFrom (file);
    ASSERT_TRUE (reloaded.isValid()) << file.getFullPathName();
    EXPECT_EQ (reloaded.getBounds(), sheet.getBounds());
}
