#pragma once

namespace Tamsel
{

// A row of components laid out by juce::FlexBox in a remembered area. It
// follows its components: one that is hidden or shrunk to nothing gives up
// its place, and gets it back in its old order when shown or sized again.
// What it needs to restore a place is parked in the component's properties.
class FlexBox : public juce::ComponentListener
{
public:
    FlexBox();
    ~FlexBox() override;

    // Adds the component at its current size; items of equal order keep the
    // order in which they were added.
    void addComponent (juce::Component& component, int order);
    void setJustifyContent (juce::FlexBox::JustifyContent newJustification);
    void applyBounds (juce::Rectangle<int> newBounds);

    // The layout's settings and its items, as they stand.
    const juce::FlexBox& getLayout() const noexcept { return layout; }

    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentVisibilityChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;

private:
    int findItemIndex (const juce::Component&) const;
    void addItem (juce::Component&, float width, float height, int order);
    void layOut();

    // Components that keep changing the row while it is placed get no more
    // passes than this.
    static constexpr int maxLayoutPasses = 4;

    juce::FlexBox layout;
    bool layoutInProgress = false;
    bool layoutChangedMeanwhile = false;
    bool boundsKnown = false;
    juce::Rectangle<int> bounds;
    juce::FlexItem itemTemplate;
    juce::Array<juce::Component*> listenedTo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlexBox)
};

} // namespace Tamsel
