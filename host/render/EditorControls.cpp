#include "EditorControls.h"

#include "DiagramBlocks.h"
#include "Eventually.h"
#include "ReverbNames.h"
#include "WindowPicture.h"

#include <cstdlib>
#include <stdexcept>

namespace
{
using namespace std::chrono_literals;

// The editor's fixed layout: the two rows of toggle buttons, 90 by 40
// pixels each, centred above the diagram viewport.
constexpr int buttonWidth = 90, buttonHeight = 40;
constexpr juce::Point<int> firstAlgorithmButton { 200, 180 }, firstVariantButton { 290, 230 };
constexpr int buttonsPerRow[] = { 5, 3 };

// The centres of the Overview's blocks as the viewport first shows it: bit
// depth, pre-delay, reverb, high-pass, low-pass, wet, dry and gain.
constexpr juce::Point<int> overviewBlocks[] = { { 75, 401 }, { 179, 401 }, { 308, 401 }, { 425, 401 },
                                                { 515, 401 }, { 608, 401 }, { 428, 529 }, { 766, 401 } };
constexpr auto reverbBlock = overviewBlocks[2];

// The viewport's back chevron, drawn once a nested diagram is open, and
// where the viewport shows its diagram, clear of the frame around it.
const juce::Rectangle<int> backButton { 27, 300, 16, 16 };
const juce::Rectangle<int> viewportInside { 15, 292, 818, 336 };

// Two presses closer than this, across and down, make a double click.
constexpr int doubleClickDistance = 8;

juce::Rectangle<int> ButtonBounds (int row, int index)
{
    const auto first = row == 0 ? firstAlgorithmButton : firstVariantButton;
    return { first.x + index * buttonWidth, first.y, buttonWidth, buttonHeight };
}

// A selected button is cyan, an unselected one white; a press flashes either
// towards grey for a moment, and only at the very top of the flash do the
// two look alike.
bool LooksLit (juce::Colour colour)
{
    return int (colour.getGreen()) - int (colour.getRed()) > 60;
}

bool ShowsWhite (const juce::Image& picture, const juce::Rectangle<int>& area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (picture.getPixelAt (x, y) == juce::Colours::white)
                return true;
    return false;
}
} // namespace

EditorControls::EditorControls (EditorWindow& window) : mWindow (window)
{
}

int EditorControls::LitButton (const juce::Image& picture, Row row)
{
    if (picture.isNull())
        return -1;

    int lit = -1;
    for (int index = 0; index < buttonsPerRow[int (row)]; ++index)
    {
        // Left of the caption, clear of the rounded corners.
        const auto bounds = ButtonBounds (int (row), index);
        if (LooksLit (picture.getPixelAt (bounds.getX() + 6, bounds.getCentreY())))
            lit = lit == -1 ? index : -2;
    }
    return lit;
}

void EditorControls::WaitUntilLit (Row row, int button, const std::string& failure)
{
    if (! Eventually ([&] { return LitButton (mWindow.Picture(), row) == button; }, 3s))
        throw std::runtime_error (failure);
}

void EditorControls::Choose (std::optional<int> algorithm, std::optional<int> variant)
{
    // The editor shows the instance's selection as it opens.
    const bool ready = Eventually ([this]
    {
        const auto picture = mWindow.Picture();
        return LitButton (picture, Row::algorithms) >= 0 && LitButton (picture, Row::variants) >= 0;
    }, 3s);
    if (! ready)
        throw std::runtime_error ("the plug-in's window shows no selected algorithm and variant buttons where "
                                  "Velmora's editor has them");

    const int chosenAlgorithm = algorithm.value_or (LitButton (mWindow.Picture(), Row::algorithms));

    if (algorithm)
    {
        mWindow.Click (ButtonBounds (0, *algorithm).getCentre());
        WaitUntilLit (Row::algorithms, *algorithm, "clicking \"" + ReverbNames::Algorithms()[size_t (*algorithm)]
                                                       + "\" in the plug-in's window did not select it");
    }

    if (variant)
    {
        mWindow.Click (ButtonBounds (1, *variant).getCentre());
        WaitUntilLit (Row::variants, *variant, "clicking \"" + ReverbNames::VariantsOf (chosenAlgorithm)[size_t (*variant)]
                                                   + "\" in the plug-in's window did not select it");
        WaitUntilLit (Row::algorithms, chosenAlgorithm, "clicking a variant in the plug-in's window changed its algorithm");
    }

    // Off the editor, so that nothing shows the pointer hovering over it.
    mWindow.MoveOff();
}

juce::Image EditorControls::PictureWithValues()
{
    // A block shows its value for a while after it is clicked.
    for (const auto& block : overviewBlocks)
        mWindow.Click (block);
    mWindow.MoveOff();

    return mWindow.SettledPicture();
}

juce::Image EditorControls::ReverbDiagramPicture()
{
    mWindow.Click (reverbBlock, 2);
    mWindow.MoveOff();

    if (! Eventually ([this] { return ShowsWhite (mWindow.Picture(), backButton); }, 3s))
        throw std::runtime_error ("double-clicking the Overview's reverb block in the plug-in's window did not open "
                                  "the reverb's diagram");

    // Its blocks show their values for a while after they are written, as
    // the window opens, and after they are clicked, their names otherwise:
    // so that the picture does not depend on how long ago the window opened,
    // every block is clicked. A point within a double click's reach of the
    // last one clicked (for the first, the reverb block) lies in the same
    // block, which a second click there would open: it is left out.
    auto last = reverbBlock;
    for (const auto point : DiagramBlockPoints (mWindow.Picture(), viewportInside))
    {
        if (std::abs (point.x - last.x) < doubleClickDistance && std::abs (point.y - last.y) < doubleClickDistance)
            continue;
        mWindow.Click (point);
        last = point;
    }
    mWindow.MoveOff();

    return mWindow.SettledPicture();
}
