/*
 * Keeps a juce::FlexBox layout of components in step with those components and places them in a
 * stored area. Each added component is listened to: hiding it, or shrinking its width or height to
 * zero, removes its item and parks its order (and, when hidden, its size) in its properties.
 * Showing or resizing it again re-adds the item from there. Each such change lays the row out
 * again once applyBounds has given an area, and layOut copes with components that change the row
 * while they are being placed.
 */
namespace Tamsel
{

namespace
{
    // Where a component that left the row keeps what it needs to come back.
    const char* const indexKey = "flexIndexCache";
    const char* const widthKey = "flexWidthCache";
    const char* const heightKey = "flexHeightCache";
} // namespace

// Every item is copied from this template, so each component is centred on the row's cross axis on
// its own account.
FlexBox::FlexBox()
    : itemTemplate (juce::FlexItem().withAlignSelf (juce::FlexItem::AlignSelf::center))
{
    layout.flexDirection = juce::FlexBox::Direction::row;
    layout.alignContent = juce::FlexBox::AlignContent::center;
    layout.alignItems = juce::FlexBox::AlignItems::center;
    layout.justifyContent = juce::FlexBox::JustifyContent::spaceAround;
}

FlexBox::~FlexBox()
{
    // The components usually outlive their row, parked ones included.
    for (auto* component : listenedTo)
        component->removeComponentListener (this);
}

void FlexBox::addComponent (juce::Component& component, int order)
{
    // The item takes the component's size at this moment; later resizes reach it through
    // componentMovedOrResized. listenedTo holds a component once, however often it is added.
    addItem (component, (float) component.getWidth(), (float) component.getHeight(), order);
    listenedTo.addIfNotAlreadyThere (&component);
    component.addComponentListener (this);

    // Before the first applyBounds there is no area, so placement waits for it.
    if (boundsKnown)
        layOut();
}

void FlexBox::setJustifyContent (juce::FlexBox::JustifyContent newJustification)
{
    layout.justifyContent = newJustification;

    if (boundsKnown)
        layOut();
}

void FlexBox::applyBounds (juce::Rectangle<int> newBounds)
{
    bounds = newBounds;
    boundsKnown = true;
    layOut();
}

void FlexBox::layOut()
{
    // A component placed by the layout may hide, show or delete itself or
    // another one, which changes the items. Such a change only asks for
    // another pass; the pass under way works on its own copy of the items and
    // places a component only while it still has one.
    if (layoutInProgress)
    {
        layoutChangedMeanwhile = true;
        return;
    }

    const juce::ScopedValueSetter<bool> guard (layoutInProgress, true);

    for (int pass = 0; pass < maxLayoutPasses; ++pass)
    {
        layoutChangedMeanwhile = false;

        // The copy's component pointers are cleared before performLayout, so the calculation only
        // fills in currentBounds and sets no bounds itself; the loop below places each component.
        // Index i of components matches item i of the copy because both come from the same loop.
        auto calculation = layout;
        // A SafePointer turns null if its component is deleted by an earlier setBounds in this
        // pass.
        juce::Array<juce::Component::SafePointer<juce::Component>> components;

        for (auto& item : calculation.items)
        {
            components.add (item.associatedComponent);
            item.associatedComponent = nullptr;
        }

        calculation.performLayout (bounds);

        // Once a change is flagged, the rest of this pass works on stale items, so it is dropped
        // and the outer loop starts again.
        for (int i = 0; i < components.size() && ! layoutChangedMeanwhile; ++i)
        {
            auto* component = components.getReference (i).getComponent();

            // Skips a component that was deleted, or that left the row by hiding or shrinking,
            // since the copy was taken.
            if (component == nullptr || findItemIndex (*component) < 0)
                continue;

            const auto placed = calculation.items.getReference (i).currentBounds;
            // Each edge is truncated on its own, e.g. left 10.6 and right 50.4 give x 10 and width
            // 40.
            component->setBounds (juce::Rectangle<int>::leftTopRightBottom ((int) placed.getX(), (int) placed.getY(),
                                                                            (int) placed.getRight(), (int) placed.getBottom()));
        }

        // If the last allowed pass is also interrupted, the loop ends with the components where
        // that pass left them.
        if (! layoutChangedMeanwhile)
            return;
    }
}

int FlexBox::findItemIndex (const juce::Component& component) const
{
    // Gives the first matching item, or -1 when the component has no item because it was never
    // added, is parked or was deleted.
    for (int i = 0; i < layout.items.size(); ++i)
        if (layout.items.getReference (i).associatedComponent == &component)
            return i;

    return -1;
}

void FlexBox::addItem (juce::Component& component, float width, float height, int order)
{
    auto item = itemTemplate;
    item.associatedComponent = &component;
    item.width = width;
    item.height = height;
    item.order = order;
    layout.items.add (item);
}

//==============================================================================
void FlexBox::componentMovedOrResized (juce::Component& component, bool, bool)
{
    // Bounds set by layOut come back here; ignoring them keeps placement from feeding back into
    // item sizes.
    if (layoutInProgress)
        return;

    auto& properties = component.getProperties();
    const int index = findItemIndex (component);

    // A zero width or height counts as leaving the row.
    if (component.getWidth() != 0 && component.getHeight() != 0)
    {
        if (properties.contains (indexKey))
        {
            // A parked component rejoins at its new size with its saved order; the item is
            // appended, so only that order decides where it lands.
            addItem (component, (float) component.getWidth(), (float) component.getHeight(),
                     (int) properties[indexKey]);
            properties.remove (indexKey);
        }
        else if (index >= 0)
        {
            // An item in the row follows the component's new size, so the next layout uses it.
            auto& item = layout.items.getReference (index);
            item.width = (float) component.getWidth();
            item.height = (float) component.getHeight();
        }
    }
    else if (index >= 0)
    {
        // Only the order is parked here; the size is read again when the component grows back.
        properties.set (indexKey, layout.items.getReference (index).order);
        layout.items.remove (index);
    }

    if (boundsKnown)
        layOut();
}

void FlexBox::componentVisibilityChanged (juce::Component& component)
{
    auto& properties = component.getProperties();

    if (component.isVisible())
    {
        if (properties.contains (indexKey))
        {
            // Rejoins at the size and with the order saved when it was hidden.
            addItem (component, (float) properties[widthKey], (float) properties[heightKey],
                     (int) properties[indexKey]);

            for (auto* key : { indexKey, widthKey, heightKey })
                properties.remove (key);
        }
    }
    else
    {
        const int index = findItemIndex (component);

        if (index >= 0)
        {
            properties.set (indexKey, layout.items.getReference (index).order);
            // Saved with the order so the item can be rebuilt when the component is shown.
            properties.set (widthKey, component.getWidth());
            properties.set (heightKey, component.getHeight());
            layout.items.remove (index);
        }
    }

    if (boundsKnown)
        layOut();
}

void FlexBox::componentBeingDeleted (juce::Component& component)
{
    // Its place goes with it; a later layout must not touch it.
    for (int i = layout.items.size(); --i >= 0;)
        if (layout.items.getReference (i).associatedComponent == &component)
            layout.items.remove (i);

    // The destructor then does not unregister from a component that no longer exists.
    listenedTo.removeFirstMatchingValue (&component);

    // Deleted by another component while the row was being placed: the rest
    // close up.
    if (layoutInProgress)
        layoutChangedMeanwhile = true;
}

} // namespace Tamsel
