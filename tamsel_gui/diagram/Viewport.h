#pragma once

namespace Tamsel
{
// A chevron button of the diagram navigator.
class NavigationButton : public juce::Button
{
public:
    enum Direction { up, down, left, right };

    explicit NavigationButton (int chevronDirection);
    ~NavigationButton() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void enablementChanged() override;
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    int direction = up;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NavigationButton)
};

// The diagram navigator: shows one diagram at a time in a framed window, pans
// it by dragging or with the wheel, opens a nested diagram on a double click
// on its label, re-centres on a double click elsewhere, and goes back one
// level or to the top with two chevrons. It owns none of the diagrams.
class Viewport : public juce::Component,
                 public juce::ComponentListener,
                 public juce::Button::Listener
{
public:
    Viewport();
    ~Viewport() override;

    // Shows a diagram as the new top level (the trail is emptied).
    void setDiagram (Diagram& d);

    // Shows a nested diagram, remembering the current one for the way back.
    void traverseDown (Diagram& d);

    // Shows a diagram keeping the trail.
    void setDiagramViaTraversal (Diagram& d);

    // True when d is shown or lies on the way back.
    bool isInTraversal (Diagram& d) const;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void enablementChanged() override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    void buttonClicked (juce::Button* b) override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

protected:
    using DiagramPointer = juce::Component::SafePointer<Diagram>;

    juce::Font titleFont;
    juce::Component content;
    DiagramPointer currentDiagram;
    juce::Array<DiagramPointer, juce::DummyCriticalSection, 0> trail;
    NavigationButton backButton { NavigationButton::left };
    NavigationButton topButton { NavigationButton::up };
    juce::ComponentDragger dragger;
    juce::ComponentAnimator animator;

private:
    void show (Diagram& d);
    void stopListeningToCurrentDiagram();
    void setButtonsVisible (bool shouldBeVisible);
    bool isBlockOfCurrentDiagram (const juce::Component* c) const;

    void paintInputLeads (juce::Graphics& g, const Diagram& d);
    juce::Path makeOutputLeads (juce::Graphics& g, const Diagram& d);
    void paintEdgeShadows (juce::Graphics& g);
    void paintFrame (juce::Graphics& g);
    void paintTitle (juce::Graphics& g, const Diagram& d);

    // The blocks this viewport is a mouse listener of, so that it can leave
    // them again whichever of the two is destroyed first.
    juce::Array<juce::Component::SafePointer<juce::Component>> listenedBlocks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Viewport)
};
} // namespace Tamsel
