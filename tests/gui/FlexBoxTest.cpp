/*
 * Tests Tamsel::FlexBox, which keeps a juce FlexBox layout of components, each added with an order
 * index, and lays them into the bounds it is given. After the first applyBounds it follows its
 * components. A change of justification lays the row out again. A component that is hidden or
 * shrunk to zero width gives up its item, with its order and size kept in its properties, and
 * takes its old place back when it returns. Resizes made by the row's own layout change no item,
 * and the row stops listening when it or one of its components is destroyed.
 */
#include <gtest/gtest.h>
#include "WidgetTestSupport.h"

#include <functional>

using namespace WidgetTestSupport;
using Rect = juce::Rectangle<int>;

namespace
{
// Three 50 x 40 components in orders 0, 1 and 2 in a 300 x 100 row: space
// around each is 50, so they sit at x 25, 125 and 225, centred on y 50.
class FlexBoxTest : public ::testing::Test
{
protected:
    // Each component is sized and put in the window before the row takes it, so every item starts
    // at 50 x 40.
    FlexBoxTest()
    {
        for (auto* c : { &a, &b, &c })
        {
            c->setSize (50, 40);
            window.add (*c);
        }

        row = std::make_unique<Tamsel::FlexBox>();
        row->addComponent (a, 0);
        row->addComponent (b, 1);
        row->addComponent (c, 2);
    }

    std::vector<int> xs() const { return { a.getX(), b.getX(), c.getX() }; }

    // The number of items in the layout, which drops while a component is parked.
    int itemCount() const { return row->getLayout().items.size(); }

    Window window;
    juce::Component a, b, c;
    std::unique_ptr<Tamsel::FlexBox> row;
};
} // namespace

TEST_F (FlexBoxTest, NothingMovesBeforeTheFirstBoundsWhichPlaceEveryItem)
{
    // Adding components places none of them; only applyBounds does.
    EXPECT_EQ (xs(), (std::vector<int> { 0, 0, 0 }));

    row->applyBounds ({ 0, 0, 300, 100 });

    EXPECT_EQ (xs(), (std::vector<int> { 25, 125, 225 }));
    // The vertical centring puts b at y = (100 - 40) / 2 = 30.
    EXPECT_EQ (b.getBounds(), Rect (125, 30, 50, 40));
}

TEST_F (FlexBoxTest, JustificationChangeLaysOutAgain)
{
    row->applyBounds ({ 0, 0, 300, 100 });
    row->setJustifyContent (juce::FlexBox::JustifyContent::center);

    // Centred, the three 50-pixel items span 150 pixels, starting at (300 - 150) / 2 = 75.
    EXPECT_EQ (xs(), (std::vector<int> { 75, 125, 175 }));
}

TEST_F (FlexBoxTest, HiddenComponentGivesUpItsPlaceAndGetsItBackWithItsSize)
{
    row->applyBounds ({ 0, 0, 300, 100 });

    b.setVisible (false);
    EXPECT_EQ (itemCount(), 2);
    // Two items leave 200 pixels of space, 100 around each, so a starts at 50 and c at 50 + 50 +
    // 100 = 200.
    EXPECT_EQ (a.getX(), 50);
    EXPECT_EQ (c.getX(), 200);

    b.setVisible (true);
    EXPECT_EQ (itemCount(), 3);
    EXPECT_EQ (xs(), (std::vector<int> { 25, 125, 225 })) << "back in its old place";
    EXPECT_EQ (b.getBounds(), Rect (125, 30, 50, 40));

    // Once b is back in the row, the data it was parked with is removed from its properties.
    for (auto* key : { "flexIndexCache", "flexWidthCache", "flexHeightCache" })
        EXPECT_FALSE (b.getProperties().contains (key)) << key;
}

TEST_F (FlexBoxTest, ComponentShrunkToNothingLeavesAndReturnsWithItsNewSize)
{
    row->applyBounds ({ 0, 0, 300, 100 });

    b.setSize (0, 40);
    EXPECT_EQ (itemCount(), 2);
    EXPECT_EQ (a.getX(), 50);
    EXPECT_EQ (c.getX(), 200);

    b.setSize (80, 40);
    EXPECT_EQ (itemCount(), 3);
    // With b 80 wide the free space is 300 - 180 = 120, 40 around each item, so a is at 20, b at
    // 20 + 50 + 40 = 110 and c at 110 + 80 + 40 = 230.
    EXPECT_EQ (b.getBounds(), Rect (110, 30, 80, 40)) << "its new size, in its old place";
    EXPECT_EQ (xs(), (std::vector<int> { 20, 110, 230 }));
}

TEST_F (FlexBoxTest, MovesCausedByTheLayoutChangeNoItem)
{
    // Too narrow: the layout shrinks the components, but not their items.
    row->applyBounds ({ 0, 0, 120, 100 });
    // 120 pixels cannot hold three 50-pixel items, so the layout has to shrink them.
    ASSERT_LT (a.getWidth(), 50);

    for (const auto& item : row->getLayout().items)
        EXPECT_EQ (item.width, 50.0f);

    row->applyBounds ({ 0, 0, 300, 100 });
    // The items kept their 50-pixel width while the components were squeezed, which is what lets
    // them grow back.
    EXPECT_EQ (a.getWidth(), 50) << "full size again once there is room";
    EXPECT_EQ (xs(), (std::vector<int> { 25, 125, 225 }));
}

TEST_F (FlexBoxTest, ComponentResizedFromElsewhereKeepsItsNewSize)
{
    row->applyBounds ({ 0, 0, 300, 100 });
    b.setSize (80, 20);

    // A resize from outside the row becomes b's new item size: it is centred again at x 110 and y
    // (100 - 20) / 2 = 40.
    EXPECT_EQ (b.getBounds(), Rect (110, 40, 80, 20));
}

TEST_F (FlexBoxTest, ShowingAComponentWithoutParkedDataAddsNoItem)
{
    juce::Component d;
    d.setSize (50, 40);
    window.addChildComponent (d);
    // A component added while hidden still gets an item. Showing it later must not add a second
    // one, since it was never parked.
    row->addComponent (d, 3);
    ASSERT_EQ (itemCount(), 4);

    d.setVisible (true);
    EXPECT_EQ (itemCount(), 4);
}

TEST_F (FlexBoxTest, RowDestroyedBeforeItsComponentsNoLongerListens)
{
    row->applyBounds ({ 0, 0, 300, 100 });
    b.setVisible (false); // parked
    c.setSize (0, 0);     // parked too

    // Destroying the row while two of its components are parked; the loop below changes size,
    // visibility and position, each of which the row listened to.
    row.reset();

    // A listener left behind would be called here, after its death.
    for (auto* comp : { &a, &b, &c })
    {
        comp->setSize (60, 30);
        comp->setVisible (! comp->isVisible());
        comp->setTopLeftPosition (1, 1);
    }
}

TEST_F (FlexBoxTest, ComponentDeletedBeforeTheRowIsForgotten)
{
    row->applyBounds ({ 0, 0, 300, 100 });

    {
        juce::Component d;
        d.setSize (50, 40);
        window.add (d);
        row->addComponent (d, 3);
        EXPECT_EQ (itemCount(), 4);
    }

    // A component deleted while still in the row loses its item, and the next layout is the
    // three-item one again.
    EXPECT_EQ (itemCount(), 3);
    row->applyBounds ({ 0, 0, 300, 100 });
    EXPECT_EQ (xs(), (std::vector<int> { 25, 125, 225 }));
}

namespace
{
// A component that runs some code of its own whenever the row resizes it.
struct ReactsToItsSize : public juce::Component
{
    void resized() override
    {
        if (onResized)
            onResized();
    }

    std::function<void()> onResized;
};
} // namespace

TEST (FlexBoxPlacing, ComponentThatHidesItselfWhilePlacedLeavesTheRow)
{
    Window window;
    juce::Component a, c;
    ReactsToItsSize b;
    // b hides itself as soon as the row squeezes it below its 50-pixel width, in the middle of the
    // row's placing.
    b.onResized = [&b] { if (b.getWidth() < 50) b.setVisible (false); };

    Tamsel::FlexBox row;

    for (auto* comp : { &a, static_cast<juce::Component*> (&b), &c })
    {
        comp->setSize (50, 40);
        window.add (*comp);
        row.addComponent (*comp, row.getLayout().items.size());
    }

    // Too narrow for three: b is squeezed, hides, and the other two share the row.
    row.applyBounds ({ 0, 0, 120, 100 });

    EXPECT_FALSE (b.isVisible());
    EXPECT_EQ (row.getLayout().items.size(), 2);
    // With only a and c left, 120 - 100 = 20 pixels of space give 10 around each: a at 5 and c at
    // 5 + 50 + 10 = 65.
    EXPECT_EQ (a.getBounds(), Rect (5, 30, 50, 40));
    EXPECT_EQ (c.getBounds(), Rect (65, 30, 50, 40));
}

TEST (FlexBoxPlacing, ComponentDeletedByAnotherWhilePlacedIsSkipped)
{
    Window window;
    ReactsToItsSize a;
    auto doomed = std::make_unique<juce::Component>();
    juce::Component c;
    Tamsel::FlexBox row;

    for (auto* comp : { static_cast<juce::Component*> (&a), doomed.get(), &c })
    {
        comp->setSize (50, 40);
        window.add (*comp);
        row.addComponent (*comp, row.getLayout().items.size());
    }

    // Placing a deletes the next component, so the row must skip it and lay out the other two.
    a.onResized = [&doomed] { doomed.reset(); };
    row.applyBounds ({ 0, 0, 120, 100 });

    EXPECT_EQ (doomed, nullptr);
    EXPECT_EQ (row.getLayout().items.size(), 2);
    EXPECT_EQ (c.getBounds(), Rect (65, 30, 50, 40)) << "laid out again without the deleted one";
}
