#pragma once

namespace Tamsel
{
class Viewport;

// The block-diagram canvas: holds blocks and junctions placed by its owner,
// knows which are inputs, outputs and wire ends, draws the wires over them,
// shrink-wraps itself around them and records which label opens which nested
// diagram. It never owns the components it shows.
class Diagram : public juce::Component,
                public juce::ComponentListener
{
public:
    // The round node of a diagram: a summing point, a multiplier or a branch
    // point, which also tells the wires leaving it which way to bend.
    class Junction : public juce::Component
    {
    public:
        enum class Symbol { none, add, subtract, divide, multiply, power, squareRoot, average };

        // 0 and 3 route alike (sideways first), as do 1 and 2 (vertically first).
        enum class Direction { horizontalFirst, verticalFirst, verticalFirstAlt, horizontalFirstAlt };

        Junction();
        ~Junction() override;

        void setSymbol (Symbol symbol);
        void paint (juce::Graphics& g) override;

    protected:
        juce::String symbolText;
        juce::HashMap<juce::Component*, Direction, juce::DefaultHashFunctions, juce::DummyCriticalSection> directions { 101 };

    private:
        friend class Diagram;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Junction)
    };

    Diagram();
    ~Diagram() override;

    void addDiagramInput (juce::Component& c);
    void addDiagramOutput (juce::Component& c);

    void connect (juce::Component& source, juce::Component& target);
    void connect (Junction& source, juce::Component& target, Junction::Direction direction);

    // Links a label to the nested diagram that a double click on it opens.
    void setSubDiagram (juce::Component& label, Diagram& diagram);

    // Shows exactly the inputs, outputs and wire ends, hides every other child.
    void updateChildren();

    // Fits the diagram around its visible children and wires without moving
    // them on screen.
    void updateSize();

    // Forgets wires, inputs and outputs whose components have left.
    void updateConnections();

    void parentHierarchyChanged() override;
    void childrenChanged() override;
    void paintOverChildren (juce::Graphics& g) override;

    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void componentParentHierarchyChanged (juce::Component& component) override;
    void componentBeingDeleted (juce::Component& component) override;

protected:
    using ComponentList = juce::Array<juce::Component*, juce::DummyCriticalSection, 0>;
    using ConnectionMap = juce::HashMap<juce::Component*, ComponentList, juce::DefaultHashFunctions, juce::DummyCriticalSection>;

    bool updatingSize = false;
    ComponentList inputs;
    ComponentList outputs;
    juce::Path wirePath;
    ConnectionMap connections { 101 };
    juce::HashMap<juce::Component*, juce::Component::SafePointer<Diagram>,
                  juce::DefaultHashFunctions, juce::DummyCriticalSection> subDiagrams { 101 };

private:
    friend class Viewport; // draws the leads to the inputs and outputs and follows the links

    // The dot that marks where a wire meets a block (also drawn by the viewport).
    static void paintDot (juce::Graphics& g, juce::Point<float> centre, juce::Colour fill, juce::Colour ring);

    // The children as they are now, for loops that run the children's own
    // code: each may have left or been deleted by the time its turn comes.
    juce::Array<juce::Component::SafePointer<juce::Component>> getChildrenToCallOut() const;

    void addInRole (ComponentList& role, juce::Component& c);
    bool isWireEnd (juce::Component* c) const;
    juce::Array<juce::Component*> getWireSources() const;
    void listenTo (juce::Component& c);
    void stopListeningTo (juce::Component& c);
    void forgetRoles (juce::Component* c);

    // Every component this diagram is a listener of, so that none is left
    // calling a deleted diagram.
    ComponentList listenedComponents;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Diagram)
};
} // namespace Tamsel
