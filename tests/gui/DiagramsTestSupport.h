#pragma once

#include "GuiTestSupport.h"

#include <diagrams/Diagrams.h>

#include <map>
#include <string>

// Read access to the toolkit state that the diagram classes build: the roles,
// wires and links of a diagram, the names of its labels and the symbols and
// wire directions of its junctions. Each probe names a protected member
// through a class derived from its owner, which C++ allows, and applies it to
// any object of that owner.
namespace DiagramsTest
{
using Junction = Tamsel::Diagram::Junction;
using Direction = Junction::Direction;

struct DiagramProbe : Tamsel::Diagram
{
    using Tamsel::Diagram::ComponentList;
    using Tamsel::Diagram::ConnectionMap;

    static const ComponentList& inputsOf (const Tamsel::Diagram& d) { return d.*(&DiagramProbe::inputs); }
    static const ComponentList& outputsOf (const Tamsel::Diagram& d) { return d.*(&DiagramProbe::outputs); }
    static const ConnectionMap& connectionsOf (const Tamsel::Diagram& d) { return d.*(&DiagramProbe::connections); }

    static Tamsel::Diagram* linkOf (const Tamsel::Diagram& d, const juce::Component& label)
    {
        const auto& links = d.*(&DiagramProbe::subDiagrams);
        auto* key = const_cast<juce::Component*> (&label);
        return links.contains (key) ? links[key].getComponent() : nullptr;
    }

    static int numberOfLinks (const Tamsel::Diagram& d) { return (d.*(&DiagramProbe::subDiagrams)).size(); }
};

struct LabelProbe : Tamsel::Label
{
    static bool opensSubDiagram (const Tamsel::Label& l) { return l.*(&LabelProbe::hasSubDiagram); }

    // What the label shows at rest: its placeholder, or its text when it has none.
    static juce::String nameOf (const Tamsel::Label& l)
    {
        return l.*(&LabelProbe::hasPlaceholder) ? l.*(&LabelProbe::placeholder) : l.getText();
    }
};

struct JunctionProbe : Junction
{
    static juce::String symbolOf (const Junction& j) { return j.*(&JunctionProbe::symbolText); }

    static bool hasDirectionFor (const Junction& j, juce::Component& target)
    {
        return (j.*(&JunctionProbe::directions)).contains (&target);
    }

    static Direction directionFor (const Junction& j, juce::Component& target)
    {
        return (j.*(&JunctionProbe::directions))[&target];
    }
};

inline int numberOfWires (const Tamsel::Diagram& d)
{
    int wires = 0;

    for (DiagramProbe::ConnectionMap::Iterator i (DiagramProbe::connectionsOf (d)); i.next();)
        wires += i.getValue().size();

    return wires;
}

// Every block of a diagram, by what it shows, counted and sorted: labels by
// their name at rest, junctions as "(+)", "(x)" or "( )" by their symbol.
// For example "(+), APF*3, FBCF*8".
inline std::string describeBlocks (const Tamsel::Diagram& d)
{
    std::map<std::string, int> counts;

    for (auto* child : d.getChildren())
    {
        if (auto* label = dynamic_cast<const Tamsel::Label*> (child))
            ++counts[LabelProbe::nameOf (*label).toStdString()];
        else if (auto* junction = dynamic_cast<const Junction*> (child))
        {
            const auto symbol = JunctionProbe::symbolOf (*junction);
            ++counts[symbol.isEmpty() ? "( )" : symbol == "+" ? "(+)"
                                            : symbol == juce::String::charToString (0x00D7) ? "(x)"
                                                                                             : "(?)"];
        }
        else
            ++counts["(other)"];
    }

    std::string description;

    for (const auto& [name, count] : counts)
        description += (description.empty() ? "" : ", ") + name + (count > 1 ? "*" + std::to_string (count) : "");

    return description;
}

// A visible parent, as the viewport's content area is, so that a diagram
// shrink-wraps itself around its blocks.
struct Stage : public juce::Component
{
    Stage() { setSize (1200, 900); }

    void show (Tamsel::Diagram& d)
    {
        addAndMakeVisible (d);
        d.setTopLeftPosition (100, 100);
    }

    void paint (juce::Graphics& g) override { g.fillAll (Tamsel::Colours::Black); }
};
} // namespace DiagramsTest
