/*
 * Shows one Diagram at a time inside a framed content area: the user pans it by dragging or with
 * the wheel, double-clicks a linked label to open its nested diagram, double-clicks elsewhere to
 * slide it back to the centre, and uses the back and top chevrons to walk a trail of SafePointers.
 * show() places the diagram in the content child and makes the viewport a mouse listener of each
 * block and a component listener of the diagram, so clicks on blocks reach the mouse handlers and
 * every move repaints the overlay. stopListeningToCurrentDiagram() undoes both and runs before
 * each switch and on destruction. paintOverChildren() reads the diagram's inputs and outputs as a
 * friend, draws leads from the frame's left middle to each input and from each output to the right
 * middle, then shadows, frame and title.
 */
namespace Tamsel
{
namespace ViewportHelpers
{
    // Margin on each side between the viewport's edge and the content area: a 400 by 300 viewport
    // gets a 376 by 276 content area.
    constexpr int frameWidth = 12;
    constexpr int buttonSize = 16;
    // Horizontal run of a lead's bend; a block nearer the frame than this gets a single curve
    // instead of a bend plus a straight line.
    constexpr int leadLength = 64;
    constexpr float leadThickness = 4.0f;
    // Scales wheel deltas to pixels: a deltaY of 0.25 pans by 32 pixels.
    constexpr float wheelPixelsPerUnit = 128.0f;
    constexpr int recentreMilliseconds = 250;

    juce::Point<float> point (int x, int y)
    {
        return { (float) x, (float) y };
    }

    bool isJunction (const juce::Component& c)
    {
        // Junctions are round and get no dot where a lead meets them.
        return dynamic_cast<const Diagram::Junction*> (&c) != nullptr;
    }
} // namespace ViewportHelpers

//==============================================================================
NavigationButton::NavigationButton (int chevronDirection)
    : juce::Button (juce::String()),
      direction (chevronDirection)
{
}

NavigationButton::~NavigationButton() = default;

void NavigationButton::mouseEnter (const juce::MouseEvent& e)
{
    // The cursor only changes while enabled, so a disabled chevron never shows the pointing hand.
    if (isEnabled())
        setMouseCursor (juce::MouseCursor::PointingHandCursor);

    juce::Button::mouseEnter (e);
}

void NavigationButton::mouseExit (const juce::MouseEvent& e)
{
    if (isEnabled())
        setMouseCursor (juce::MouseCursor::NormalCursor);

    juce::Button::mouseExit (e);
}

void NavigationButton::enablementChanged()
{
    juce::Button::enablementChanged();
    // paintButton reads isEnabled, so the colour change needs a repaint.
    repaint();
}

void NavigationButton::paintButton (juce::Graphics& g, bool, bool)
{
    auto colour = Colours::White;

    // Disablement wins over hover or press; otherwise hover is light grey, press dark grey, and
    // idle white.
    if (! isEnabled())
        colour = Colours::Black;
    else if (getState() == buttonOver)
        colour = Colours::LightGray;
    else if (getState() == buttonDown)
        colour = Colours::DarkGray;

    g.setColour (colour);

    const auto w = getWidth();
    const auto h = getHeight();
    const auto line = [&g] (int x1, int y1, int x2, int y2)
    {
        g.drawLine ((float) x1, (float) y1, (float) x2, (float) y2, 2.0f);
    };

    switch (direction)
    {
        case up:
            // On a 16 by 16 button this draws (1,12) to (8,4) to (15,12), a caret pointing up.
            line (w / 16, h - h / 4, w / 2, h / 4);
            line (w / 2, h / 4, w - w / 16, h - h / 4);
            break;
        case down:
            line (w / 16, h / 4, w / 2, h - h / 4);
            line (w / 2, h - h / 4, w - w / 16, h / 4);
            break;
        case left:
            // On a 16 by 16 button the apex is (4,8) with arms to (12,1) and (12,15).
            line (w / 4, h / 2, w - w / 4, h / 16);
            line (w / 4, h / 2, w - w / 4, h - h / 16);
            break;
        case right:
            line (w - w / 4, h / 2, w / 4, h / 16);
            line (w - w / 4, h / 2, w / 4, h - h / 16);
            break;
        // Any other direction value draws nothing.
        default:
            break;
    }
}

//==============================================================================
Viewport::Viewport()
{
    // Clicking a chevron leaves keyboard focus where it was.
    backButton.setWantsKeyboardFocus (false);
    topButton.setWantsKeyboardFocus (false);

    setDefaultColourSlots (*this);
    setInterceptsMouseClicks (true, true);
    // Repaints come from componentMovedOrResized instead, so mouse activity alone does not repaint
    // the whole viewport.
    setRepaintsOnMouseActivity (false);

    // Content ignores clicks itself but passes them to the diagram, so a click on empty content
    // reaches the viewport and starts a pan.
    content.setInterceptsMouseClicks (false, true);
    addAndMakeVisible (content);

    // The viewport listens to both buttons; buttonClicked tells them apart by address.
    backButton.addListener (this);
    topButton.addListener (this);
    addAndMakeVisible (backButton);
    addAndMakeVisible (topButton);

    titleFont = Fonts::NowRegular;
    titleFont.setHeight (18.0f);
}

Viewport::~Viewport()
{
    // The diagrams may outlive the viewport: leave them nothing to call back.
    stopListeningToCurrentDiagram();
    // Detaches the unowned diagram so it is not left inside a content component that is about to
    // be destroyed.
    content.removeAllChildren();
}

void Viewport::setDiagram (Diagram& d)
{
    if (! isEnabled())
        return;

    show (d);
    // The trail is cleared after show(), so the new diagram is the top level and the chevrons
    // hide.
    trail.clear();
    setButtonsVisible (false);
    repaint();
}

void Viewport::traverseDown (Diagram& d)
{
    // There is no way back from nothing.
    if (! isEnabled() || currentDiagram == nullptr)
        return;

    setButtonsVisible (true);
    // The current diagram is pushed before switching, so back returns to it.
    trail.add (currentDiagram);
    setDiagramViaTraversal (d);
    setButtonsVisible (true);
}

void Viewport::setDiagramViaTraversal (Diagram& d)
{
    show (d);

    // An empty trail means the top level, where there is nothing to go back to.
    if (trail.isEmpty())
        setButtonsVisible (false);

    repaint();
}

bool Viewport::isInTraversal (Diagram& d) const
{
    if (currentDiagram == &d)
        return true;

    // A trail entry whose diagram was deleted reads as null and never matches.
    for (const auto& step : trail)
        if (step == &d)
            return true;

    return false;
}

void Viewport::show (Diagram& d)
{
    stopListeningToCurrentDiagram();
    content.removeAllChildren();
    currentDiagram = &d;

    // Only the children present now are listened to; false asks for events from each block itself,
    // not from its own children.
    for (auto* block : d.getChildren())
    {
        block->addMouseListener (this, false);
        listenedBlocks.add (block);
    }

    // Lets drags, wheel pans and the re-centring animation repaint the leads through
    // componentMovedOrResized.
    d.addComponentListener (this);
    content.addAndMakeVisible (d);
    // centreWithSize centres within the parent, so this must follow adding d to content.
    d.centreWithSize (d.getWidth(), d.getHeight());
}

void Viewport::stopListeningToCurrentDiagram()
{
    // The SafePointer is null if the diagram was deleted, and then there is no listener to remove.
    if (auto* d = currentDiagram.getComponent())
        d->removeComponentListener (this);

    for (auto& block : listenedBlocks)
        if (auto* c = block.getComponent())
            c->removeMouseListener (this);

    // Cleared so the next show() starts with only its own blocks.
    listenedBlocks.clear();
}

void Viewport::setButtonsVisible (bool shouldBeVisible)
{
    backButton.setVisible (shouldBeVisible);
    topButton.setVisible (shouldBeVisible);
}

bool Viewport::isBlockOfCurrentDiagram (const juce::Component* c) const
{
    // mouseWheelMove uses this to spot a wheel event the viewport has already handled once.
    for (const auto& block : listenedBlocks)
        if (block == c)
            return true;

    return false;
}

//==============================================================================
void Viewport::mouseDown (const juce::MouseEvent& e)
{
    // Any press on a block or on empty content starts dragging the whole diagram; the dragger
    // records the grab offset.
    if (auto* d = currentDiagram.getComponent(); d != nullptr && isEnabled())
        dragger.startDraggingComponent (d, e);
}

void Viewport::mouseDrag (const juce::MouseEvent& e)
{
    // With no constrainer the diagram can be dragged anywhere, even fully out of view.
    if (auto* d = currentDiagram.getComponent(); d != nullptr && isEnabled())
        dragger.dragComponent (d, e, nullptr);
}

void Viewport::mouseUp (const juce::MouseEvent& e)
{
    auto* d = currentDiagram.getComponent();

    // Only the release of a double (or longer) click acts, and none while a re-centring animation
    // runs.
    if (d == nullptr || ! isEnabled() || e.getNumberOfClicks() < 2 || animator.isAnimating())
        return;

    for (decltype (d->subDiagrams)::Iterator link (d->subDiagrams); link.next();)
    {
        // Compared before it is touched: a linked label need not exist any more.
        auto* label = link.getKey();

        // A hidden label does not open its diagram.
        if (label == e.eventComponent && label->isVisible())
        {
            // If the linked diagram was deleted the loop moves on, and the click falls through to
            // re-centring.
            if (auto* nested = link.getValue().getComponent())
            {
                traverseDown (*nested);
                return;
            }
        }
    }

    // A 200 by 100 diagram in 376 by 276 content goes to (88, 88).
    const juce::Rectangle<int> centred (content.getWidth() / 2 - d->getWidth() / 2,
                                        content.getHeight() / 2 - d->getHeight() / 2,
                                        d->getWidth(), d->getHeight());
    // Moves the real diagram (no proxy) over 250 ms with opacity 1; each step fires
    // componentMovedOrResized.
    animator.animateComponent (d, centred, 1.0f, ViewportHelpers::recentreMilliseconds, false, 0.0, 0.0);
    repaint();
}

void Viewport::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    auto* d = currentDiagram.getComponent();

    if (d == nullptr || ! isEnabled())
        return;

    // A block passes an unused wheel event up to its parents, so it arrives here
    // a second time after the call this viewport got as the block's listener.
    if (e.eventComponent == this && e.originalComponent != this && isBlockOfCurrentDiagram (e.originalComponent))
        return;

    // Subtracting the delta moves the diagram against the wheel: deltaY 0.25 moves it 32 pixels
    // up; the int cast drops fractions.
    d->setTopLeftPosition ((int) ((float) d->getX() - wheel.deltaX * ViewportHelpers::wheelPixelsPerUnit),
                           (int) ((float) d->getY() - wheel.deltaY * ViewportHelpers::wheelPixelsPerUnit));
}

void Viewport::enablementChanged()
{
    // The chevrons follow the viewport's enablement and repaint themselves black when disabled.
    backButton.setEnabled (isEnabled());
    topButton.setEnabled (isEnabled());
}

void Viewport::buttonClicked (juce::Button* b)
{
    if (! isEnabled())
        return;

    // Diagrams deleted since they were pushed are dropped before either chevron acts.
    trail.removeIf ([] (const DiagramPointer& step) { return step == nullptr; });

    if (trail.isEmpty())
    {
        setButtonsVisible (false);
        return;
    }

    if (b == &backButton)
    {
        // Back pops the last entry; if that empties the trail, setDiagramViaTraversal hides the
        // chevrons.
        auto previous = trail.removeAndReturn (trail.size() - 1);
        setDiagramViaTraversal (*previous);
    }
    else if (b == &topButton)
    {
        // Top shows the first entry through setDiagram, which also clears the trail.
        setDiagram (*trail.getFirst());
    }
}

void Viewport::componentMovedOrResized (juce::Component&, bool, bool)
{
    // Leads and dots lie over the content area, so only that area is repainted when the diagram
    // moves.
    repaint (content.getBounds());
}

void Viewport::resized()
{
    using namespace ViewportHelpers;

    content.centreWithSize (getWidth() - 2 * frameWidth, getHeight() - 2 * frameWidth);
    // Back sits 12 pixels in from content's left edge, top 32 in from its right, both 8 below its
    // top.
    backButton.setBounds (content.getX() + 12, content.getY() + 8, buttonSize, buttonSize);
    topButton.setBounds (content.getRight() - 32, content.getY() + 8, buttonSize, buttonSize);
}

//==============================================================================
void Viewport::paint (juce::Graphics& g)
{
    // Only content is filled here; the margin is covered later by the frame drawn over the
    // children.
    g.setColour (findColour (backgroundColourId, false));
    g.fillRect (content.getBounds());
}

void Viewport::paintOverChildren (juce::Graphics& g)
{
    auto* d = currentDiagram.getComponent();

    if (d == nullptr)
        return;

    using namespace ViewportHelpers;

    const auto area = content.getBounds();
    // The vertical middle of the viewport, where the leads meet the frame.
    const auto hm = getHeight() / 2;
    const auto background = findColour (backgroundColourId, false);
    const auto midground = findColour (midgroundColourId, false);

    // Input leads are stroked before the shadows and frame, so these lie over them; output leads
    // are only built here, with their dots painted, and are stroked after the frame, so they lie
    // on top.
    paintInputLeads (g, *d);
    const auto outputLeads = makeOutputLeads (g, *d);
    paintEdgeShadows (g);
    paintFrame (g);

    // The right end dot is midground ringed with background; the left one below reverses the
    // colours.
    Diagram::paintDot (g, point (area.getRight(), hm), midground, background);

    g.setColour (midground);
    g.strokePath (outputLeads, juce::PathStrokeType (leadThickness));

    Diagram::paintDot (g, point (area.getX(), hm), background, midground);
    // The title is drawn last so nothing covers it.
    paintTitle (g, *d);
}

void Viewport::paintInputLeads (juce::Graphics& g, const Diagram& d)
{
    using namespace ViewportHelpers;

    const auto area = content.getBounds();
    const auto cx = area.getX();
    const auto ym = area.getY() + area.getHeight() / 2;
    const auto background = findColour (backgroundColourId, false);
    const auto midground = findColour (midgroundColourId, false);

    for (auto* input : d.inputs)
    {
        // Hidden inputs, and those no longer children of d, get no lead.
        if (! input->isVisible() || input->getParentComponent() != &d)
            continue;

        // Screen positions give the input's place relative to the viewport, through content and d.
        const auto position = input->getScreenPosition() - getScreenPosition();
        const auto ix = position.x;
        const auto iy = position.y + input->getHeight() / 2;

        // An input scrolled past the left edge gets no lead.
        if (ix < cx)
            continue;

        if (! isJunction (*input))
            Diagram::paintDot (g, point (ix, iy), midground, background);

        juce::Path lead;
        lead.startNewSubPath (point (cx, ym));

        // With cx 12, an input at x 50 is 38 pixels in, under 64, so it gets one curve; one at x
        // 200 gets a bend ending at x 76 and then a straight line to 200.
        if (ix - cx < leadLength)
        {
            // Ends 4 pixels past the input's edge, under the block.
            lead.cubicTo (point (ix, ym), point (cx, iy), point (ix + 4, iy));
        }
        else
        {
            lead.cubicTo (point (cx + leadLength, ym), point (cx, iy), point (cx + leadLength, iy));
            lead.startNewSubPath (point (cx + leadLength, iy));
            lead.lineTo (point (ix, iy));
        }

        g.setColour (midground);
        g.strokePath (lead, juce::PathStrokeType (leadThickness));
    }
}

juce::Path Viewport::makeOutputLeads (juce::Graphics& g, const Diagram& d)
{
    using namespace ViewportHelpers;

    const auto area = content.getBounds();
    const auto cr = area.getRight();
    const auto hm = getHeight() / 2;
    const auto background = findColour (backgroundColourId, false);
    const auto midground = findColour (midgroundColourId, false);

    juce::Path leads;

    for (auto* output : d.outputs)
    {
        if (! output->isVisible() || output->getParentComponent() != &d)
            continue;

        const auto position = output->getScreenPosition() - getScreenPosition();
        // Leads leave from the output's right edge.
        const auto ox = position.x + output->getWidth();
        const auto oy = position.y + output->getHeight() / 2;

        // An output scrolled past the right edge gets no lead.
        if (ox > cr)
            continue;

        const auto junction = isJunction (*output);
        // A non-junction lead starts 6 pixels right of its edge, clear of the dot drawn there.
        leads.startNewSubPath (point (junction ? ox : ox + 6, oy));

        if (cr - ox < leadLength)
        {
            leads.cubicTo (point (cr, oy), point (ox, hm), point (cr + 4, hm));
        }
        else
        {
            // With cr 388 and ox 200 the line runs to x 324, then bends down to the right middle.
            leads.lineTo (point (cr - leadLength, oy));
            leads.startNewSubPath (point (cr - leadLength, oy));
            leads.cubicTo (point (cr, oy), point (cr - leadLength, hm), point (cr, hm));
        }

        if (! junction)
            Diagram::paintDot (g, point (ox, oy), background, midground);
    }

    // Returned unstroked so the caller can stroke it after the frame.
    return leads;
}

void Viewport::paintEdgeShadows (juce::Graphics& g)
{
    const auto area = content.getBounds().toFloat();
    const auto cx = area.getX(), cy = area.getY(), cw = area.getWidth(), ch = area.getHeight();
    const auto hm = (float) (getHeight() / 2);
    const auto dark = Colours::Black.withAlpha (0.75f);
    const auto clear = Colours::Black.withAlpha (0.0f);
    constexpr float depth = 4.0f;

    const auto fillStrip = [&g] (juce::ColourGradient gradient, juce::Rectangle<float> strip)
    {
        g.setGradientFill (gradient);
        g.fillRect (strip);
    };

    // Four 4-pixel strips fade from 75% black to clear inward from the top, bottom, left and right
    // edges of content.
    fillStrip ({ dark, cx, cy, clear, cx, cy + depth, false }, { cx, cy, cw, depth });
    fillStrip ({ clear, cx, cy + ch - depth, dark, cx, cy + ch, false }, { cx, cy + ch - depth, cw, depth });
    fillStrip ({ dark, cx, cy, clear, cx + depth, cy, false }, { cx, cy, depth, ch });
    fillStrip ({ clear, cx + cw - depth, cy, dark, cx + cw, cy, false }, { cx + cw - depth, cy, depth, ch });

    // Glows where the leads enter and leave.
    const auto opaque = Colours::Black.withAlpha (1.0f);
    // Radial gradients, black at each middle point fading out over 16 pixels, filled inside
    // 24-pixel circles.
    g.setGradientFill ({ opaque, cx, hm, clear, cx + 16.0f, hm, true });
    g.fillEllipse (cx - 12.0f, hm - 12.0f, 24.0f, 24.0f);
    g.setGradientFill ({ opaque, cx + cw, hm, clear, cx + cw - 16.0f, hm, true });
    g.fillEllipse (cx + cw - 12.0f, hm - 12.0f, 24.0f, 24.0f);
}

void Viewport::paintFrame (juce::Graphics& g)
{
    const auto area = content.getBounds().toFloat();
    const auto cx = area.getX(), cy = area.getY(), cw = area.getWidth(), ch = area.getHeight();
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // Corner radius is 12, smaller only when the viewport is under 24 pixels in that dimension.
    const auto kw = juce::jmin (w * 0.5f, 12.0f);
    const auto kh = juce::jmin (h * 0.5f, 12.0f);

    // Fillets that round the content's bottom-left and top-right corners.
    juce::Path fillets;
    fillets.startNewSubPath (cx, cy + ch);
    fillets.lineTo (cx + kw, cy + ch);
    // Control points at 0.45 of the radius give a near quarter-circle curve.
    fillets.cubicTo (cx + 0.45f * kw, cy + ch, cx, cy + ch - 0.45f * kh, cx, cy + ch - kh);
    fillets.closeSubPath();
    fillets.startNewSubPath (cx + cw, cy);
    fillets.lineTo (cx + cw - kw, cy);
    fillets.cubicTo (cx + cw - 0.45f * kw, cy, cx + cw, cy + 0.45f * kh, cx + cw, cy + kh);
    fillets.closeSubPath();

    // The frame, a leaf: its top-right and bottom-left corners are rounded.
    juce::Path frame;
    // The frame is a top band with a rounded top-right, a right strip, a bottom band and a left
    // strip with a rounded bottom-left, each 12 pixels deep to match the margin.
    frame.startNewSubPath (0.0f, 0.0f);
    frame.lineTo (w - kw, 0.0f);
    frame.cubicTo (w - 0.45f * kw, 0.0f, w, 0.45f * kh, w, kh);
    frame.lineTo (0.0f, kh);
    frame.closeSubPath();
    frame.addRectangle (w - kw, kh, kw, h - kh);
    frame.addRectangle (kw, h - kh, w - kw, kh);
    frame.startNewSubPath (0.0f, kh);
    frame.lineTo (0.0f, h - kh);
    frame.cubicTo (0.0f, h - 0.45f * kh, 0.45f * kw, h, kw, h);
    frame.lineTo (kw, kh);
    frame.closeSubPath();

    g.setColour (findColour (midgroundColourId, false));
    g.fillPath (fillets);
    g.fillPath (frame);
}

void Viewport::paintTitle (juce::Graphics& g, const Diagram& d)
{
    const auto area = content.getBounds();
    const auto name = d.getName();
    // 48 pixels are kept free on each side for the chevrons; width never goes below zero.
    const auto width = juce::jmax (0, area.getWidth() - 96);

    g.setFont (titleFont);
    // A shadow copy in background colour at 75% opacity, 2 pixels lower, sits under the text drawn
    // next.
    g.setColour (findColour (backgroundColourId, false).withAlpha (0.75f));
    g.drawFittedText (name, area.getX() + 48, area.getY() + 2, width, 32,
                      juce::Justification::centred, 0, 1.0f);
    g.setColour (findColour (foregroundColourId, false));
    g.drawFittedText (name, area.getX() + 48, area.getY(), width, 32,
                      juce::Justification::centred, 0, 1.0f);
}
} // namespace Tamsel
