// A program with the toolkit linked in and nothing else: it must start and
// exit cleanly, whether or not it ever touches the fonts.
#include <tamsel_gui/tamsel_gui.h>

#include <cstring>

int main (int argc, char** argv)
{
    if (argc > 1 && std::strcmp (argv[1], "--use-fonts") == 0)
    {
        const juce::ScopedJuceInitialiser_GUI juce;

        // Draw with every font so that their glyphs are loaded too.
        juce::Image image (juce::Image::ARGB, 200, 40, true);
        juce::Graphics g (image);

        for (const auto* font : { &Tamsel::Fonts::NowLight, &Tamsel::Fonts::NowRegular,
                                  &Tamsel::Fonts::NowBold, &Tamsel::Fonts::Baumans })
        {
            g.setFont (font->withHeight (14.0f));
            g.drawSingleLineText ("Velmora 0.5", 4, 20);
        }
    }

    return 0;
}
