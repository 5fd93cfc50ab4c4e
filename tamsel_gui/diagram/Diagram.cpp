/*
 * Lays out child components as the blocks of a diagram, joins them with wires and shrinks the
 * diagram to fit them. The connections map goes from each source to its targets; with the inputs
 * and outputs lists, it decides which children are shown. paintOverChildren routes every wire
 * through routeWire into wirePath, and updateSize then reads that path's bounds along with the
 * visible children's. The diagram listens to its children, so moves, removals and deletions pass
 * through updateSize and updateConnections. The updatingSize flag keeps the diagram's own moves
 * from calling updateSize again, and SafePointers stop any loop whose callouts delete the diagram.
 */
namespace Tamsel
{
namespace DiagramHelpers
{
    // Start values of the shrink-wrap's extremes: nothing measured yet.
    constexpr int unmeasuredMin = 268435455;
    constexpr int unmeasuredMax = -268435456;

    // Centres closer than this count as level (or as aligned one above the other).
    constexpr int alignmentTolerance = 9;

    // How far a wire leaves its block sideways before it bends.
    constexpr int leadLength = 64;

    // Used both for stroking the wires and for the rings of the dots at their ends.
    constexpr float wireThickness = 4.0f;

    using Junction = Diagram::Junction;

    // Holds the edges and centre in the parent's coordinates. The centre rounds down, so a block
    // at x 10 that is 101 wide has cx 60.
    struct Box
    {
        explicit Box (const juce::Component& c)
            : l (c.getX()), r (c.getRight()), t (c.getY()), b (c.getBottom()),
              cx (c.getX() + c.getWidth() / 2), cy (c.getY() + c.getHeight() / 2)
        {
        }

        int l, r, t, b, cx, cy;
    };

    // The two points where a wire meets its blocks. paintOverChildren uses them to place the dots
    // at the wire's ends.
    struct WireEnds
    {
        juce::Point<float> start, end;
    };

    juce::Point<float> point (int x, int y)
    {
        return { (float) x, (float) y };
    }

    // Round junctions are routed and dotted differently from rectangular blocks.
    bool isJunction (const juce::Component& c)
    {
        return dynamic_cast<const Junction*> (&c) != nullptr;
    }

    bool bendsVerticallyFirst (Junction::Direction d)
    {
        return d == Junction::Direction::verticalFirst || d == Junction::Direction::verticalFirstAlt;
    }

    // Adds the wire from source to target to the path, as its own sub-paths,
    // and returns where it starts and ends.
    WireEnds routeWire (juce::Path& path, const juce::Component& source, const juce::Component& target,
                        Junction::Direction direction)
    {
        // Stretches of a wire that must bend are added as separate sub-paths. The case is chosen
        // in order: level, stacked, and then the general case.
        const Box s (source), t (target);
        const auto dx = std::abs (s.cx - t.cx);
        const auto dy = std::abs (s.cy - t.cy);

        // Example: centres (100, 50) and (300, 55) give dy 5, so a straight line runs from the
        // source's right edge to the target's left edge.
        if (dy < alignmentTolerance)
        {
            const auto leftToRight = s.cx <= t.cx;
            const auto start = leftToRight ? point (s.r, s.cy) : point (s.l, s.cy);
            const auto end = leftToRight ? point (t.l, t.cy) : point (t.r, t.cy);
            path.startNewSubPath (start);
            path.lineTo (end);
            return { start, end };
        }

        const auto below = t.cy > s.cy;

        // Stacked blocks, such as centres (100, 50) and (104, 200), which give dx 4.
        if (dx < alignmentTolerance)
        {
            if (isJunction (source) && isJunction (target))
            {
                // The control point sits at the midpoint between start and end, so the quadratic
                // curve comes out as a straight line between the two junctions.
                const auto start = point (s.cx, below ? s.b : s.t);
                const auto end = point (t.cx, below ? t.t : t.b);
                path.startNewSubPath (start);
                path.quadraticTo (point ((s.cx + t.cx) / 2, ((int) start.y + (int) end.y) / 2), end);
                return { start, end };
            }

            // One above the other but not both round: loop around on the right.
            const auto loopX = s.r + leadLength;
            const auto middleY = (s.cy + t.cy) / 2;
            const auto start = point (s.r, s.cy);
            const auto end = point (t.r, t.cy);
            path.startNewSubPath (start);
            path.cubicTo (point (loopX, s.cy), point (loopX, s.cy), point (loopX, middleY));
            path.startNewSubPath (point (loopX, middleY));
            path.cubicTo (point (loopX, t.cy), point (loopX, t.cy), end);
            return { start, end };
        }

        // In the general case, the direction stored for this wire decides which of a junction's
        // sides the wire uses: top or bottom for a source that bends vertically first, and top or
        // bottom for a target when the wire bends horizontally first.
        const auto toTheRight = t.cx > s.cx;
        const auto vertical = bendsVerticallyFirst (direction);
        const auto facingSideOfSource = point (toTheRight ? s.r : s.l, s.cy);
        const auto facingSideOfTarget = point (toTheRight ? t.l : t.r, t.cy);

        const auto start = (isJunction (source) && vertical) ? point (s.cx, below ? s.b : s.t)
                                                              : facingSideOfSource;
        auto end = facingSideOfTarget;

        if (isJunction (target) && ! vertical)
            end = point (t.cx, below ? t.t : t.b);

        path.startNewSubPath (start);

        // Two blocks get an S-shaped wire. For example, a start at (200, 50) going right gives
        // leadX 264; the first curve reaches (264, end.y) and the second runs from there into the
        // end.
        if (! isJunction (source) && ! isJunction (target))
        {
            const auto leadX = start.x + (float) (toTheRight ? leadLength : -leadLength);
            path.cubicTo ({ leadX, start.y }, { start.x, end.y }, { leadX, end.y });
            path.startNewSubPath ({ leadX, end.y });
            path.cubicTo ({ leadX, end.y }, end, end);
        }
        else if (vertical)
        {
            // Both control points sit on the corner, so the wire makes a single rounded bend.
            path.cubicTo ({ start.x, end.y }, { start.x, end.y }, end);
        }
        else
        {
            path.cubicTo ({ end.x, start.y }, { end.x, start.y }, end);
        }

        return { start, end };
    }

} // namespace DiagramHelpers

//==============================================================================
Diagram::Junction::Junction()
{
    setDefaultColourSlots (*this);
}

Diagram::Junction::~Junction() = default;

void Diagram::Junction::setSymbol (Symbol symbol)
{
    // Any value not listed falls to default and draws no text.
    switch (symbol)
    {
        case Symbol::none:       symbolText = {}; break;
        case Symbol::add:        symbolText = "+"; break;
        case Symbol::subtract:   symbolText = "-"; break;
        // These symbols are single characters built from their code points, not plain ASCII.
        case Symbol::divide:     symbolText = juce::String::charToString ((juce::juce_wchar) 0x00F7); break;
        case Symbol::multiply:   symbolText = juce::String::charToString ((juce::juce_wchar) 0x00D7); break;
        case Symbol::power:      symbolText = "^"; break;
        case Symbol::squareRoot: symbolText = juce::String::charToString ((juce::juce_wchar) 0x221A); break;
        case Symbol::average:    symbolText = "avg"; break;
        default:                 symbolText = {}; break;
    }
}

void Diagram::Junction::paint (juce::Graphics& g)
{
    // A junction with no area draws nothing.
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    g.setColour (findColour (backgroundColourId, false));
    g.fillEllipse (getLocalBounds().toFloat());
    g.setColour (findColour (foregroundColourId, false));
    g.drawFittedText (symbolText, getLocalBounds(), juce::Justification::centred, 1, 0.0f);
}

//==============================================================================
void Diagram::paintDot (juce::Graphics& g, juce::Point<float> centre, juce::Colour fill, juce::Colour ring)
{
    // The dot is 16 by 16 pixels around the centre, and its ring is as thick as a wire.
    constexpr float radius = 8.0f;
    const juce::Rectangle<float> area (centre.x - radius, centre.y - radius, 2 * radius, 2 * radius);
    g.setColour (fill);
    g.fillEllipse (area);
    g.setColour (ring);
    g.drawEllipse (area, DiagramHelpers::wireThickness);
}

Diagram::Diagram()
{
    setDefaultColourSlots (*this);
    // The diagram itself takes no clicks, but its children still get theirs.
    setInterceptsMouseClicks (false, true);
    setBufferedToImage (true);
}

Diagram::~Diagram()
{
    // Every component the diagram still listens to is detached, so none of them calls back into a
    // destroyed diagram.
    for (auto* c : listenedComponents)
        c->removeComponentListener (this);
}

void Diagram::addDiagramInput (juce::Component& c)
{
    addInRole (inputs, c);
}

void Diagram::addDiagramOutput (juce::Component& c)
{
    addInRole (outputs, c);
}

void Diagram::addInRole (ComponentList& role, juce::Component& c)
{
    // With -1 the component goes on top of the z-order. Adding a component that is already in the
    // list leaves the list as it was.
    addAndMakeVisible (c, -1);
    role.addIfNotAlreadyThere (&c);
    updateChildren();

    if (auto* parent = getParentComponent())
        parent->repaint();
}

void Diagram::connect (juce::Component& source, juce::Component& target)
{
    addAndMakeVisible (source);
    addAndMakeVisible (target);

    // The target list is taken out as a copy, changed, and stored back. Connecting the same pair
    // twice adds nothing.
    auto targets = connections[&source];
    targets.addIfNotAlreadyThere (&target);
    connections.set (&source, targets);

    updateChildren();
}

void Diagram::connect (Junction& source, juce::Component& target, Junction::Direction direction)
{
    addAndMakeVisible (source);
    addAndMakeVisible (target);
    // The direction is kept per target on the junction; connecting the junction to the same target
    // again overwrites it.
    source.directions.set (&target, direction);
    // The cast picks the general overload, which records the wire and updates the children.
    connect (static_cast<juce::Component&> (source), target);
}

void Diagram::setSubDiagram (juce::Component& label, Diagram& diagram)
{
    // Only our own labels show that they open something.
    if (auto* tamselLabel = dynamic_cast<Label*> (&label))
        tamselLabel->hasSubDiagram = true;

    // A later call for the same label replaces the diagram it opens.
    subDiagrams.set (&label, &diagram);
}

// True when c is a source or appears in any target list; finding this scans every list.
bool Diagram::isWireEnd (juce::Component* c) const
{
    if (connections.contains (c))
        return true;

    for (ConnectionMap::Iterator i (connections); i.next();)
        if (i.getValue().contains (c))
            return true;

    return false;
}

// Returns a snapshot of the keys, so callers can change the map while they walk the snapshot.
juce::Array<juce::Component*> Diagram::getWireSources() const
{
    juce::Array<juce::Component*> sources;

    for (ConnectionMap::Iterator i (connections); i.next();)
        sources.add (i.getKey());

    return sources;
}

// SafePointers let a loop notice a child that was deleted by an earlier callout.
juce::Array<juce::Component::SafePointer<juce::Component>> Diagram::getChildrenToCallOut() const
{
    juce::Array<SafePointer<juce::Component>> children;

    for (auto* child : getChildren())
        children.add (child);

    return children;
}

void Diagram::updateChildren()
{
    // Showing or hiding a child runs its code, which may take children away
    // or delete this diagram.
    const SafePointer<Diagram> alive (this);

    for (auto& child : getChildrenToCallOut())
    {
        if (child == nullptr || child->getParentComponent() != this)
            continue;

        // A child that is neither an input, an output nor a wire end is hidden.
        child->setVisible (inputs.contains (child) || outputs.contains (child) || isWireEnd (child));

        if (alive == nullptr)
            return;
    }

    updateSize();
}

void Diagram::updateSize()
{
    // A hidden diagram keeps its bounds; parentHierarchyChanged measures it again later.
    if (! isVisible())
        return;

    // Moving children below leads back into componentMovedOrResized, which skips its work while
    // this flag is set. The earlier value is restored only if the diagram still exists.
    const auto wasUpdatingSize = updatingSize;
    updatingSize = true;

    auto minX = DiagramHelpers::unmeasuredMin, minY = DiagramHelpers::unmeasuredMin;
    auto maxX = DiagramHelpers::unmeasuredMax, maxY = DiagramHelpers::unmeasuredMax;

    for (auto* child : getChildren())
    {
        if (child->isVisible())
        {
            minX = juce::jmin (minX, child->getX());
            minY = juce::jmin (minY, child->getY());
            maxX = juce::jmax (maxX, child->getRight());
            maxY = juce::jmax (maxY, child->getBottom());
        }
    }

    // wirePath comes from the last paint. The extra 2 pixels on the right and bottom leave room
    // for the stroke.
    if (! wirePath.isEmpty())
    {
        const auto wires = wirePath.getBounds();
        minX = juce::jmin (minX, (int) wires.getX());
        minY = juce::jmin (minY, (int) wires.getY());
        maxX = juce::jmax (maxX, (int) wires.getRight() + 2);
        maxY = juce::jmax (maxY, (int) wires.getBottom() + 2);
    }

    // With nothing to measure the diagram collapses where it is; its hidden
    // children stay put.
    if (maxX == DiagramHelpers::unmeasuredMax || maxY == DiagramHelpers::unmeasuredMax)
        minX = minY = maxX = maxY = 0;

    // Moving a child or this diagram runs their code, which may take children
    // away or delete this diagram.
    const SafePointer<Diagram> alive (this);

    // Example: visible children spanning x 20 to 220 give minX 20. Each child moves left by 20 and
    // the diagram moves right by 20, so nothing moves on screen and the width becomes 200.
    if (minX != 0 || minY != 0)
    {
        for (auto& child : getChildrenToCallOut())
        {
            if (child != nullptr && child->getParentComponent() == this)
                child->setTopLeftPosition (child->getX() - minX, child->getY() - minY);

            if (alive == nullptr)
                return;
        }

        // The wires move with their ends until the next paint redraws them.
        wirePath.applyTransform (juce::AffineTransform::translation ((float) -minX, (float) -minY));
    }

    const auto newWidth = maxX - minX;
    const auto newHeight = maxY - minY;

    // setBounds is called only when the position or size actually changes.
    if (minX != 0 || minY != 0 || newWidth != getWidth() || newHeight != getHeight())
        setBounds (getX() + minX, getY() + minY, newWidth, newHeight);

    if (alive != nullptr)
        updatingSize = wasUpdatingSize;
}

void Diagram::forgetRoles (juce::Component* c)
{
    // Each list is handled on its own. A component found in both lists updates the children and
    // repaints twice.
    for (auto* roles : { &inputs, &outputs })
    {
        if (roles->removeAllInstancesOf (c) > 0)
        {
            updateChildren();

            if (auto* parent = getParentComponent())
                parent->repaint();
        }
    }
}

void Diagram::updateConnections()
{
    auto changed = false;

    for (auto* source : getWireSources())
    {
        // A source removed from the map after the snapshot was taken is skipped.
        if (! connections.contains (source))
            continue;

        if (getIndexOfChildComponent (source) < 0)
        {
            forgetRoles (source);
            stopListeningTo (*source);
            connections.remove (source);
            changed = true;
            continue;
        }

        auto targets = connections[source];
        auto targetsChanged = false;

        // The list is walked backwards so that removing an entry does not shift the indices still
        // to be visited.
        for (int i = targets.size(); --i >= 0;)
        {
            auto* target = targets.getUnchecked (i);

            if (getIndexOfChildComponent (target) < 0)
            {
                forgetRoles (target);
                stopListeningTo (*target);
                targets.remove (i);
                targetsChanged = true;
            }
        }

        if (targetsChanged)
        {
            connections.set (source, targets);
            changed = true;
        }
    }

    // Inputs and outputs without wires that have left go too, and the diagram
    // stops listening to every component that is no longer its child.
    for (auto* roles : { &inputs, &outputs })
    {
        // Walked backwards because forgetRoles removes entries from this same list.
        for (int i = roles->size(); --i >= 0;)
        {
            if (auto* c = (*roles)[i]; c != nullptr && getIndexOfChildComponent (c) < 0)
            {
                forgetRoles (c);
                changed = true;
            }
        }
    }

    for (int i = listenedComponents.size(); --i >= 0;)
        if (auto* c = listenedComponents[i]; c != nullptr && getIndexOfChildComponent (c) < 0)
            stopListeningTo (*c);

    if (changed)
        repaint();

    updateSize();
}

void Diagram::listenTo (juce::Component& c)
{
    c.addComponentListener (this);
    listenedComponents.addIfNotAlreadyThere (&c);
}

void Diagram::stopListeningTo (juce::Component& c)
{
    c.removeComponentListener (this);
    listenedComponents.removeAllInstancesOf (&c);
}

// Becoming visible or changing parent can change both the size and which components are still
// children, so both are checked again.
void Diagram::parentHierarchyChanged()
{
    updateSize();
    updateConnections();
}

void Diagram::childrenChanged()
{
    const SafePointer<Diagram> alive (this);

    for (auto& child : getChildrenToCallOut())
    {
        if (child == nullptr || child->getParentComponent() != this)
            continue;

        // Every child is listened to, so its moves, removals and deletion reach the diagram.
        listenTo (*child);
        child->setColour (backgroundColourId, Colours::Gray);

        if (alive == nullptr)
            return;
    }

    updateSize();
    updateConnections();
}

void Diagram::componentMovedOrResized (juce::Component&, bool, bool)
{
    // Moves made by updateSize itself are ignored here.
    if (! updatingSize)
        updateSize();
}

void Diagram::componentParentHierarchyChanged (juce::Component& c)
{
    // A child taken away while the diagram is off screen sends no childrenChanged.
    if (c.getParentComponent() != this)
        updateConnections();
}

void Diagram::componentBeingDeleted (juce::Component& c)
{
    // Deleted components are forgotten at once, whether or not they are still
    // children, so that nothing here points at freed memory.
    inputs.removeAllInstancesOf (&c);
    outputs.removeAllInstancesOf (&c);
    // The component is dropped as a source here. Below, it is removed in place from every target
    // list.
    connections.remove (&c);

    for (auto* source : getWireSources())
        connections.getReference (source).removeAllInstancesOf (&c);

    subDiagrams.remove (&c);
    listenedComponents.removeAllInstancesOf (&c);
    repaint();
}

void Diagram::paintOverChildren (juce::Graphics& g)
{
    using namespace DiagramHelpers;

    // The wires are rebuilt from scratch on every paint, and that result is what updateSize
    // measures.
    wirePath.clear();
    juce::Array<juce::Point<float>> endDots, startDots;

    for (ConnectionMap::Iterator i (connections); i.next();)
    {
        auto* source = i.getKey();
        const auto* junction = dynamic_cast<const Junction*> (source);

        for (auto* target : i.getValue())
        {
            // A wire to a hidden block is not drawn; it comes back when the
            // block is shown, which repaints the diagram anyway.
            if (! source->isVisible() || ! target->isVisible())
                continue;

            const auto direction = junction != nullptr ? junction->directions[target]
                                                       : Junction::Direction::horizontalFirst;
            const auto wire = routeWire (wirePath, *source, *target, direction);

            // A wire gets an end dot unless its target is a junction, and a start dot unless its
            // source is a junction.
            if (! isJunction (*target))
                endDots.add (wire.end);

            if (junction == nullptr)
                startDots.add (wire.start);
        }
    }

    const auto background = findColour (backgroundColourId, false);
    const auto midground = findColour (midgroundColourId, false);

    // End dots are drawn before the wires so that the wires lie over them. Start dots are drawn
    // after the wires, so they sit on top with the colours swapped.
    for (auto dot : endDots)
        paintDot (g, dot, midground, background);

    g.setColour (midground);
    g.strokePath (wirePath, juce::PathStrokeType (wireThickness));

    for (auto dot : startDots)
        paintDot (g, dot, background, midground);

    // The new wire path can extend past the children, so the diagram is fitted again once the
    // wires are known.
    updateSize();
}
} // namespace Tamsel
