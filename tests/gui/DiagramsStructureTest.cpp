/*
 * Checks the structure each diagram class builds against a table counted from its picture: the
 * title, the blocks as describeBlocks sorts them, the input and output roles, the wires and the
 * links. Each test walks the table, builds a fresh diagram from its factory and reads protected
 * state through the probes in DiagramsTestSupport.h. Further tests check that every output is
 * reachable from the inputs along the wires, and that every wire leaving a junction has an allowed
 * direction. They also check that a diagram shrink-wraps its blocks once painted on a Stage, and
 * that each link label opens the member diagram of its own number.
 */
#include "DiagramsTestSupport.h"

#include <functional>
#include <memory>
#include <set>

using namespace DiagramsTest;
using namespace Tamsel::Diagrams;

namespace
{
// What every diagram class must build, counted from its picture.
struct Shape
{
    const char* className;
    // Builds a fresh diagram on each call, so no test sees what another one changed.
    std::function<std::unique_ptr<Tamsel::Diagram>()> make;
    const char* title;
    const char* blocks; // see describeBlocks
    // The input and output counts are the sizes of the diagram's role lists; wires is the sum of
    // targets over all connections; links is the number of sub-diagram entries.
    int inputs, outputs, wires, links;
};

// Lets each table row name its factory as make<Class>, which returns the class through a
// Tamsel::Diagram pointer.
template <typename DiagramClass>
std::unique_ptr<Tamsel::Diagram> make()
{
    return std::make_unique<DiagramClass>();
}

// For example, the Schroeder row reads as one sum, three blocks named APF and eight named FBCF,
// with eight inputs, one output, eleven wires and eleven links.
const Shape shapes[] = {
    { "Gain", make<Gain>, "Gain", "(x), 10^{(dB/20)}, Decibel", 1, 1, 2, 0 },
    { "Predelay", make<Predelay>, "Pre-delay", "( ), Milliseconds, Samples of\nDelay", 1, 1, 1, 0 },
    { "Moddelay", make<Moddelay>, "Modulated Delay", "( ), LFO, z^{-0}", 1, 1, 1, 0 },
    { "BiquadFilter", make<BiquadFilter>, "Bi-Quad Low-Pass Filter",
      "( ), (+), (x)*5, -a_1, -a_2, b_0, b_1, b_2, z^{-1}*2, z^{-2}*2", 3, 1, 16, 0 },
    { "CombFilter", make<CombFilter>, "Feed-Back Comb Filter", "( ), (+), (x), Delay, Gain", 1, 1, 5, 1 },
    { "AllpassFilter", make<AllpassFilter>, "All-Pass Filter", "( )*2, (+)*2, (x)*2, Delay, Gain*2", 1, 1, 8, 1 },
    { "LPCombFilter", make<LPCombFilter>, "Low-Pass, Feed-Back Comb Filter",
      "( )*2, (+)*2, (x)*2, Delay, Gain*2, z^{-1}", 1, 1, 10, 1 },
    { "DampingFilter", make<DampingFilter>, "Feed-Back Comb Filter", "( ), (+), (x)*2, Gain*2, z^{-1}", 1, 1, 6, 0 },
    { "EarlyReflections", make<EarlyReflections>, "Early-Reflections Network",
      "(+)*8, (x)*8, Delay*8, g1, g2, g3, g4, g5, g6, g7, g8", 2, 1, 38, 0 },
    { "NestedallpassFilter", make<NestedallpassFilter>, "Nested All-Pass Filter",
      "( )*2, (+)*2, (x)*2, APF, Delay, Gain*2", 1, 1, 9, 1 },
    { "NestedtwoFilter", make<NestedtwoFilter>, "Double-Nested, All-Pass Filter",
      "( )*2, (+)*2, (x)*2, APF*2, Delay, Gain*2", 1, 1, 10, 2 },
    { "SchroederReverb", make<SchroederReverb>, "Schroeder Reverb", "(+), APF*3, FBCF*8", 8, 1, 11, 11 },
    { "MoorerReverb", make<MoorerReverb>, "Moorer Reverb", "(+), APF*3, ER, LPCF*6", 1, 1, 15, 10 },
    { "FDNReverb", make<FDNReverb>, "Feed-back Delay Network Reverb",
      "( )*4, (+)*5, (x), Delay*4, Feed-back\nMatrix, Gain", 4, 1, 18, 4 },
    { "DattorroReverb", make<DattorroReverb>, "Dattorro Plate Reverb",
      "( )*2, (+)*2, (x)*6, APF*8, Decay*2, Delay*4, FBD*3", 1, 2, 28, 11 },
    { "GardnersmallReverb", make<GardnersmallReverb>, "Gardner Small Reverb",
      "( )*2, (+)*2, (x)*3, 2NAPF, Delay, Gain*3, LPF, NAPF", 1, 1, 14, 3 },
    { "GardnermediumReverb", make<GardnermediumReverb>, "Gardner Medium Reverb",
      "( )*3, (+)*3, (x)*4, 2NAPF, APF, Delay*4, Gain*4, LPF, NAPF", 1, 1, 22, 4 },
    { "GardnerlargeReverb", make<GardnerlargeReverb>, "Gardner Large Reverb",
      "( )*3, (+)*3, (x)*4, 2NAPF, APF*2, Delay*4, Gain*4, LPF, NAPF", 1, 1, 23, 5 },
};

// The blocks from which the outputs can be reached along the wires.
std::set<juce::Component*> reachableFromInputs (const Tamsel::Diagram& d)
{
    const auto& connections = DiagramProbe::connectionsOf (d);
    std::set<juce::Component*> reached;
    // The walk starts from the inputs and is depth first, taking the last pending block each time.
    juce::Array<juce::Component*> pending (DiagramProbe::inputsOf (d));

    while (! pending.isEmpty())
    {
        auto* c = pending.removeAndReturn (pending.size() - 1);

        // A block is expanded only the first time it is inserted, so feedback loops end the walk;
        // blocks with no outgoing wires are reached but add nothing.
        if (reached.insert (c).second && connections.contains (c))
            pending.addArray (connections[c]);
    }

    return reached;
}
} // namespace

TEST (DiagramShapes, BuildsItsBlocksRolesWiresAndLinks)
{
    for (const auto& shape : shapes)
    {
        SCOPED_TRACE (shape.className);
        const auto diagram = shape.make();

        EXPECT_EQ (diagram->getName(), shape.title);
        EXPECT_EQ (describeBlocks (*diagram), shape.blocks);
        EXPECT_EQ (DiagramProbe::inputsOf (*diagram).size(), shape.inputs);
        EXPECT_EQ (DiagramProbe::outputsOf (*diagram).size(), shape.outputs);
        EXPECT_EQ (numberOfWires (*diagram), shape.wires);
        EXPECT_EQ (DiagramProbe::numberOfLinks (*diagram), shape.links);

        for (auto* child : diagram->getChildren())
        {
            // Every block takes part in the picture, so none is hidden.
            EXPECT_TRUE (child->isVisible()) << "a hidden block: " << describeBlocks (*diagram);

            // Fixed texts are written quietly: nothing flashes on a fresh diagram.
            if (auto* label = dynamic_cast<Tamsel::Label*> (child))
            {
                // A running timer would mean the label is flashing a changed text; the message
                // names the label by what it shows at rest.
                EXPECT_FALSE (label->isTimerRunning()) << LabelProbe::nameOf (*label);
            }
        }
    }
}

TEST (DiagramShapes, EveryOutputIsFedFromAnInput)
{
    for (const auto& shape : shapes)
    {
        SCOPED_TRACE (shape.className);
        const auto diagram = shape.make();
        const auto reached = reachableFromInputs (*diagram);

        // Each output must appear in the reached set; the message gives its position.
        for (auto* output : DiagramProbe::outputsOf (*diagram))
            EXPECT_EQ (reached.count (output), 1u) << "output " << output->getX() << "," << output->getY();
    }
}

TEST (DiagramShapes, WiresLeavingJunctionsBendAsTold)
{
    for (const auto& shape : shapes)
    {
        SCOPED_TRACE (shape.className);
        const auto diagram = shape.make();

        for (DiagramProbe::ConnectionMap::Iterator i (DiagramProbe::connectionsOf (*diagram)); i.next();)
        {
            // Only wires leaving junctions carry a direction; wires from other sources are
            // skipped.
            auto* junction = dynamic_cast<Junction*> (i.getKey());

            if (junction == nullptr)
                continue;

            for (auto* target : i.getValue())
            {
                if (! JunctionProbe::hasDirectionFor (*junction, *target))
                {
                    // Reported as a failure and skipped, so directionFor is never asked about a
                    // target that has no entry.
                    ADD_FAILURE() << "a wire from a junction without a direction";
                    continue;
                }

                const auto direction = JunctionProbe::directionFor (*junction, *target);
                // Only these two directions are accepted on wires leaving a junction.
                EXPECT_TRUE (direction == Direction::verticalFirst || direction == Direction::horizontalFirstAlt);
            }
        }
    }
}

TEST (DiagramShapes, ShrinkWrapsWithoutMovingItsBlocksApart)
{
    for (const auto& shape : shapes)
    {
        SCOPED_TRACE (shape.className);
        const auto diagram = shape.make();

        // Positions before the diagram is shown, in child order, for comparison after it has
        // shrink-wrapped.
        juce::Array<juce::Point<int>> placed;
        for (auto* child : diagram->getChildren())
            placed.add (child->getPosition());

        Stage stage;
        stage.show (*diagram);
        GuiTest::snapshot (stage); // paints the wires, which the diagram then includes

        // Shrink-wrapping may move the blocks within the diagram; the first block's shift is the
        // one every block must share.
        const auto shift = diagram->getChildComponent (0)->getPosition() - placed.getFirst();
        auto hull = juce::Rectangle<int>();

        for (int i = 0; i < diagram->getNumChildComponents(); ++i)
        {
            auto* child = diagram->getChildComponent (i);
            EXPECT_EQ (child->getPosition() - placed[i], shift) << "block " << i << " moved on its own";
            // The hull is the union of all block bounds, seeded from the first block.
            hull = i == 0 ? child->getBounds() : hull.getUnion (child->getBounds());
        }

        // The diagram holds all its blocks, with no more room around them
        // than its wires take.
        const auto own = diagram->getLocalBounds();
        EXPECT_TRUE (own.contains (hull));
        // At most 136 px of slack each way (2 * 64 + 8), the room the wires may take around the
        // blocks.
        EXPECT_LE (own.getWidth() - hull.getWidth(), 2 * 64 + 8);
        EXPECT_LE (own.getHeight() - hull.getHeight(), 2 * 64 + 8);

        // Painting again changes nothing: the size has settled.
        const auto settled = diagram->getBounds();
        GuiTest::snapshot (stage);
        EXPECT_EQ (diagram->getBounds(), settled);
    }
}

//==============================================================================
namespace
{
// A label of a diagram, and the diagram that a double click on it should open.
struct Link
{
    Tamsel::Label& label;
    Tamsel::Diagram& opens;
};

void expectLinks (const Tamsel::Diagram& d, std::initializer_list<Link> links)
{
    // An ASSERT in a helper returns from expectLinks only; the calling test goes on with its next
    // check.
    ASSERT_EQ (DiagramProbe::numberOfLinks (d), (int) links.size()) << d.getName();

    for (const auto& link : links)
    {
        // The label must be a key of the diagram's links, mapped to exactly the named member.
        EXPECT_EQ (DiagramProbe::linkOf (d, link.label), &link.opens)
            << d.getName() << ": " << LabelProbe::nameOf (link.label) << " at " << link.label.getX();
        EXPECT_TRUE (LabelProbe::opensSubDiagram (link.label));
        EXPECT_EQ (link.label.getParentComponent(), &d);
        EXPECT_EQ (link.opens.getParentComponent(), nullptr) << "a nested diagram is shown only by the navigator";
    }
}
} // namespace

TEST (DiagramClassLinks, FilterBlocksOpenTheirModulatedDelayOrNestedAllPasses)
{
    CombFilter comb;
    AllpassFilter allpass;
    LPCombFilter lowpassComb;
    NestedallpassFilter nested;
    NestedtwoFilter doubleNested;

    // Each plain filter has one link, from its delay block to its modulated delay.
    expectLinks (comb, { { comb.delayLabel, comb.moddelay } });
    expectLinks (allpass, { { allpass.delayLabel, allpass.moddelay } });
    expectLinks (lowpassComb, { { lowpassComb.delayLabel, lowpassComb.moddelay } });
    expectLinks (nested, { { nested.allpassLabel, nested.allpass } });
    expectLinks (doubleNested, { { doubleNested.allpassLabel1, doubleNested.allpass1 },
                                 { doubleNested.allpassLabel2, doubleNested.allpass2 } });

    // The delay blocks of the nested all-passes open nothing, unlike those of the plain filters.
    EXPECT_FALSE (LabelProbe::opensSubDiagram (nested.delayLabel));
    EXPECT_FALSE (LabelProbe::opensSubDiagram (doubleNested.delayLabel));
}

TEST (DiagramClassLinks, SchroederAndMoorerBlocksOpenTheFiltersOfTheirNumber)
{
    SchroederReverb s;
    // Every numbered comb and all-pass block opens the member of the same number, and the count
    // check allows no other links.
    expectLinks (s, { { s.combLabel1, s.comb1 }, { s.combLabel2, s.comb2 }, { s.combLabel3, s.comb3 },
                      { s.combLabel4, s.comb4 }, { s.combLabel5, s.comb5 }, { s.combLabel6, s.comb6 },
                      { s.combLabel7, s.comb7 }, { s.combLabel8, s.comb8 }, { s.allpassLabel1, s.allpass1 },
                      { s.allpassLabel2, s.allpass2 }, { s.allpassLabel3, s.allpass3 } });

    MoorerReverb m;
    expectLinks (m, { { m.combLabel1, m.comb1 }, { m.combLabel2, m.comb2 }, { m.combLabel3, m.comb3 },
                      { m.combLabel4, m.comb4 }, { m.combLabel5, m.comb5 }, { m.combLabel6, m.comb6 },
                      { m.allpassLabel1, m.allpass1 }, { m.allpassLabel2, m.allpass2 },
                      { m.allpassLabel3, m.allpass3 }, { m.earlyReflectionsLabel, m.earlyReflections } });
}

TEST (DiagramClassLinks, NetworkAndPlateBlocksOpenTheirFilters)
{
    FDNReverb f;
    expectLinks (f, { { f.delayLabel1, f.moddelay1 }, { f.delayLabel2, f.moddelay2 },
                      { f.delayLabel3, f.moddelay3 }, { f.delayLabel4, f.moddelay4 } });

    DattorroReverb d;
    expectLinks (d, { { d.diffuserLabel1, d.diffuser1 }, { d.diffuserLabel2, d.diffuser2 },
                      { d.diffuserLabel3, d.diffuser3 }, { d.diffuserLabel4, d.diffuser4 },
                      { d.upperAllpassLabel1, d.upperAllpass1 }, { d.upperAllpassLabel2, d.upperAllpass2 },
                      { d.lowerAllpassLabel1, d.lowerAllpass1 }, { d.lowerAllpassLabel2, d.lowerAllpass2 },
                      { d.inputDampingLabel, d.inputDamping }, { d.upperDampingLabel, d.upperDamping },
                      { d.lowerDampingLabel, d.lowerDamping } });

    // The four tank delays are plain delay blocks with no link, as the navigation test also finds
    // for the first upper delay.
    for (auto* tankDelay : { &d.upperDelayLabel1, &d.upperDelayLabel2, &d.lowerDelayLabel1, &d.lowerDelayLabel2 })
        EXPECT_FALSE (LabelProbe::opensSubDiagram (*tankDelay));
}

TEST (DiagramClassLinks, GardnerRoomsOpenTheirLoopFilterAndAllPasses)
{
    // The small room has three links, the medium four and the large five, matching the link counts
    // in the shape table.
    GardnersmallReverb s;
    expectLinks (s, { { s.lowpassLabel, s.lowpass }, { s.doubleNestedLabel, s.doubleNested },
                      { s.nestedLabel, s.nested } });

    GardnermediumReverb m;
    expectLinks (m, { { m.lowpassLabel, m.lowpass }, { m.allpassLabel, m.allpass },
                      { m.doubleNestedLabel, m.doubleNested }, { m.nestedLabel, m.nested } });

    GardnerlargeReverb l;
    expectLinks (l, { { l.lowpassLabel, l.lowpass }, { l.allpassLabel1, l.allpass1 }, { l.allpassLabel2, l.allpass2 },
                      { l.nestedLabel, l.nested }, { l.doubleNestedLabel, l.doubleNested } });
}
