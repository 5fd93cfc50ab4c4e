#include "EditorTestSupport.h"

#include <map>
#include <set>

using namespace EditorTest;

// Every text the editor draws must be readable in full: no character left
// out or elided, nothing drawn outside the component that draws it. The
// components are painted into a context that records each glyph, so the
// check sees what a user sees, whatever the component does to fit its text.
namespace
{
struct LabelState : Tamsel::Label
{
    static bool showsPlaceholderAtRest (const Tamsel::Label& l) { return l.*(&LabelState::hasPlaceholder); }
};

bool isMarkup (const juce::String& text)
{
    return text.containsAnyOf ("^_") || text.contains ("\\array");
}

class Legibility : public EditorFixture
{
protected:
    // Each text that does not fit adds one line to `faults`.
    void check (juce::Component& c, const juce::String& where, const juce::String& text, const juce::Font* font)
    {
        if (! c.isVisible() || c.getWidth() <= 0 || c.getHeight() <= 0)
            return;

        const auto drawn = GuiTest::glyphsDrawnBy (c);
        const auto bounds = c.getLocalBounds().toFloat().expanded (0.5f);
        const auto name = where + " \"" + text.replace ("\n", "\\n") + "\"";

        for (const auto& g : drawn)
        {
            if (! g.ink.isEmpty() && ! bounds.contains (g.ink))
            {
                faults.insert ((name + " spills out of its " + c.getBounds().toString()).toStdString());
                break;
            }
        }

        if (font != nullptr && GuiTest::glyphsOf (text, *font) != GuiTest::numbersOf (drawn))
            faults.insert ((name + " is cut in its " + c.getBounds().toString()).toStdString());
    }

    void checkLabel (Tamsel::Label& label, const juce::String& where)
    {
        // The value, as shown during a flash, then the resting text.
        for (const bool flashing : { true, false })
        {
            if (flashing)
                label.labelTextChanged (&label);
            else
                label.stopTimer();

            const bool placeholderShown = ! flashing && LabelState::showsPlaceholderAtRest (label);
            const auto source = placeholderShown ? LabelInternals::placeholderOf (label) : label.getText();
            const auto plain = placeholderShown ? source
                                                : LabelInternals::prefixOf (label) + source + LabelInternals::postfixOf (label);
            const auto font = label.getFont();

            // Markup is laid out glyph by glyph from its own syntax; only
            // where it lands is checked.
            check (label, where, isMarkup (source) ? source : plain, isMarkup (source) ? nullptr : &font);
        }
    }

    void checkTree (juce::Component& c, const juce::String& where)
    {
        if (auto* label = dynamic_cast<Tamsel::Label*> (&c))
            checkLabel (*label, where);
        else if (auto* caption = dynamic_cast<juce::Label*> (&c))
        {
            const auto font = caption->getFont();
            check (*caption, where, caption->getText(), &font);
        }
        else if (auto* button = dynamic_cast<Tamsel::Button*> (&c))
            check (*button, where, button->getButtonText(), &button->getFont());

        for (auto* child : c.getChildren())
            checkTree (*child, where);
    }

    // The diagrams the user can reach from the Overview, each with its title
    // as the viewport shows it.
    void checkDiagrams()
    {
        std::vector<Tamsel::Diagram*> reachable { &editor->overview };

        for (size_t i = 0; i < reachable.size(); ++i)
            for (auto* d : subDiagramsOf (*reachable[i]))
                if (std::find (reachable.begin(), reachable.end(), d) == reachable.end())
                    reachable.push_back (d);

        for (auto* d : reachable)
        {
            editor->viewport.setDiagram (*d);
            const auto title = d->getName();
            const juce::Font titleFont = Tamsel::Fonts::NowRegular.withHeight (18.0f);
            const auto drawn = GuiTest::glyphsDrawnBy (editor->viewport);
            auto expected = GuiTest::glyphsOf (title, titleFont);
            const auto once = expected;
            expected.insert (expected.end(), once.begin(), once.end()); // shadow and text

            if (GuiTest::numbersOf (drawn) != expected)
                faults.insert (("title \"" + title + "\" is cut").toStdString());

            checkTree (*d, title);
        }

        editor->viewport.setDiagram (editor->overview);
    }

    static std::vector<Tamsel::Diagram*> subDiagramsOf (Tamsel::Diagram& d)
    {
        struct Links : Tamsel::Diagram
        {
            static std::vector<Tamsel::Diagram*> of (Tamsel::Diagram& diagram)
            {
                std::vector<Tamsel::Diagram*> result;
                auto& links = diagram.*(&Links::subDiagrams);

                for (std::remove_reference_t<decltype (links)>::Iterator i (links); i.next();)
                    if (auto* nested = i.getValue().getComponent())
                        result.push_back (nested);

                return result;
            }
        };

        return Links::of (d);
    }

    void choose (int algorithm, int variant)
    {
        Tamsel::Button* algorithms[] = { &editor->schroederButton, &editor->moorerButton, &editor->fdnButton,
                                         &editor->dattorroButton, &editor->gardnerButton };
        Tamsel::Button* variants[] = { &editor->variantButton1, &editor->variantButton2, &editor->variantButton3 };
        click (*algorithms[algorithm]);
        click (*variants[variant]);
    }

    // Every knob at the same share of its range.
    void turnEveryKnobTo (double share)
    {
        for (auto* knob : { &editor->gainKnob, &editor->diffusionKnob, &editor->modulationKnob, &editor->preDelayKnob,
                            &editor->timeKnob, &editor->hpfKnob, &editor->lpfKnob, &editor->bitDepthKnob,
                            &editor->dryWetKnob })
            turn (*knob, knob->getMinimum() + share * (knob->getMaximum() - knob->getMinimum()));
    }

    // The window as the user sees it with `diagram` in the viewport and every
    // value on show, written next to the test binary for a person to look at.
    void writePicture (Tamsel::Diagram& diagram, const juce::String& fileName)
    {
        editor->viewport.setDiagram (diagram);
        showValues (window);
        showValues (diagram);
        GuiTest::writePng (GuiTest::snapshot (window), fileName);
        editor->viewport.setDiagram (editor->overview);
    }

    static void showValues (juce::Component& c)
    {
        // As a click would: a block without a value keeps its name.
        if (auto* label = dynamic_cast<Tamsel::Label*> (&c); label != nullptr && label->getText().isNotEmpty())
            label->labelTextChanged (label);

        for (auto* child : c.getChildren())
            showValues (*child);
    }

    std::set<std::string> faults;
};
} // namespace

TEST_F (Legibility, EveryTextFitsAtEverySelectionAndKnobPosition)
{
    openEditor();

    for (int algorithm = 0; algorithm < 5; ++algorithm)
    {
        for (int variant = 0; variant < 3; ++variant)
        {
            choose (algorithm, variant);

            for (const double share : { 0.0, 1.0, 0.5, 0.1, 0.33, 0.77, 0.999 })
            {
                turnEveryKnobTo (share);
                checkTree (*editor, "editor");
                checkDiagrams();
            }
        }
    }

    // Knobs at their ends, where the values are longest.
    turnEveryKnobTo (1.0);
    choose (2, 2);
    writePicture (editor->overview, "EditorOverview.png");
    writePicture (editor->fdnDiagram, "EditorFdnHouseholder.png");
    choose (4, 2);
    writePicture (editor->gardnerLargeDiagram, "EditorGardnerLarge.png");

    juce::String list;

    for (const auto& fault : faults)
        list << "\n  " << fault;

    EXPECT_TRUE (faults.empty()) << faults.size() << " texts do not fit:" << list;
}
