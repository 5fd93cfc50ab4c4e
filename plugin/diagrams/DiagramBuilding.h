#pragma once

#include <tamsel_gui/tamsel_gui.h>

// Shorthands shared by the constructors of the diagram classes. Only their
// sources include this.
namespace Tamsel::Diagrams::Building
{
using Junction = Tamsel::Diagram::Junction;
using Symbol = Junction::Symbol;
using Direction = Junction::Direction;

// A block that shows its name while it is at rest.
inline void placeBlock (Tamsel::Label& block, const char* name, juce::Rectangle<int> bounds)
{
    block.setPlaceholder (name);
    block.setBounds (bounds);
}

inline void placeJunction (Junction& junction, Symbol symbol, juce::Rectangle<int> bounds)
{
    junction.setSymbol (symbol);
    junction.setBounds (bounds);
}

// A delay block with a control block above it; the control wire ends on the
// top edge of the delay block, at a zero-sized point. The delay block is both
// input and output.
inline void buildControlledDelay (Tamsel::Diagram& diagram, Tamsel::Label& control, const char* controlName,
                                  Tamsel::Label& delay, const char* delayName, Junction& controlPoint)
{
    placeBlock (control, controlName, { 0, -80, 96, 64 });
    placeBlock (delay, delayName, { 150, 0, 128, 64 });
    placeJunction (controlPoint, Symbol::none, { 150 + 128 / 2, 0, 0, 0 });

    diagram.addDiagramInput (delay);
    diagram.connect (control, controlPoint);
    diagram.addDiagramOutput (delay);
}

// A scaled branch: the signal leaves the main line at a tap, is multiplied by
// the value of a gain block and joins a sum.
inline void connectScaledBranch (Tamsel::Diagram& diagram, Junction& tap, Tamsel::Label& gain,
                                 Junction& multiply, Junction& sum, Direction intoSum)
{
    diagram.connect (tap, multiply, Direction::verticalFirst);
    diagram.connect (gain, multiply);
    diagram.connect (multiply, sum, intoSum);
}

// The two gain branches of every all-pass structure: from after the delay
// back to the input sum, and from after the input sum on to the output sum.
template <typename AllpassDiagram>
void connectAllpassBranches (AllpassDiagram& d)
{
    connectScaledBranch (d, d.feedbackTap, d.feedbackGainLabel, d.feedbackMultiply, d.inputSum,
                         Direction::horizontalFirstAlt);
    connectScaledBranch (d, d.feedforwardTap, d.feedforwardGainLabel, d.feedforwardMultiply, d.outputSum,
                         Direction::horizontalFirstAlt);
}

// A block that opens a nested diagram, and where it stands.
template <typename Nested>
struct LinkedBlock
{
    Tamsel::Label& label;
    Nested& opens;
    int x, y;
};

template <typename Blocks>
void placeBlocks (const Blocks& blocks, const char* name, int width, int height)
{
    for (const auto& block : blocks)
        placeBlock (block.label, name, { block.x, block.y, width, height });
}

template <typename Blocks>
void linkBlocks (Tamsel::Diagram& diagram, const Blocks& blocks)
{
    for (const auto& block : blocks)
        diagram.setSubDiagram (block.label, block.opens);
}

// A sum whose result runs through a row of blocks to the diagram's output.
template <typename Blocks>
void connectRowToOutput (Tamsel::Diagram& diagram, Junction& sum, const Blocks& row)
{
    juce::Component* previous = nullptr;

    for (const auto& block : row)
    {
        if (previous == nullptr)
            diagram.connect (sum, block.label, Direction::verticalFirst);
        else
            diagram.connect (*previous, block.label);

        previous = &block.label;
    }

    diagram.addDiagramOutput (*previous);
}

} // namespace Tamsel::Diagrams::Building
