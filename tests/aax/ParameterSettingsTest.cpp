// The run command's parameters as a user finds them: by ID or by the caption
// of the editor's knob, either in any case, and listed with their units,
// ranges and defaults.

#include "ParameterSettings.h"
#include "PluginEditor.h"
#include "VelmoraHostFixture.h"

#include <stdexcept>

namespace
{
using Editor = VelmoraAudioProcessorEditor;

// One editor knob: a pointer to the editor's caption label, the parameter ID, a value to set, and
// the text expected after the ID in the listing.
struct Knob
{
    juce::Label Editor::* caption;
    const char* id;
    const char* value;     // in the parameter's units
    const char* listing;   // its line in the listing, after the ID
};

// One row per knob. Captions are read from a live editor, so only the IDs, values and listing
// texts are written here.
const Knob knobs[] = {
    { &Editor::gainCaption, "overallGainKnob", "0.5", "Gain         0 to 1 (linear; the editor shows it in dB), default 1" },
    { &Editor::diffusionCaption, "diffusionAmountKnob", "0.25", "Diffusion    0 to 1, default 1" },
    { &Editor::modulationCaption, "modulationAmp", "9", "Modulation   0.1 to 16 samples, default 4" },
    { &Editor::preDelayCaption, "preDelayKnobValue", "30", "Pre-delay    0 to 100 ms, default 0" },
    { &Editor::timeCaption, "reverbTimeKnob", "0.5", "Time         0 to 1, default 1" },
    { &Editor::hpfCaption, "hpfFrequency", "500", "HPF          20 to 1000 Hz, default 200" },
    { &Editor::lpfCaption, "lpfFrequency", "3000", "LPF          1000 to 20000 Hz, default 6000" },
    { &Editor::bitDepthCaption, "bitDepthKnobValue", "16", "Bit Depth    8 to 24 bits, default 24" },
    { &Editor::dryWetCaption, "wetKnobValue", "40", "Dry/Wet      0 to 100 % wet, default 100" },
};

// rfind from position 0 can only match at the start, so this returns the first line that begins
// with the ID and " = ". A miss returns a marker that names the ID in the failed comparison.
std::string Described (const HostEffectInstance& instance, const std::string& id)
{
    for (const auto& line : DescribeParameters (instance))
        if (line.rfind (id + " = ", 0) == 0)
            return line;
    return "(" + id + " not described)";
}

// Gives the host fixture this name so the tests are reported under ParameterSettings.
class ParameterSettings : public VelmoraHost
{
};
} // namespace

TEST_F (ParameterSettings, TakesEachKnobsIDAndCaptionAsTheEditorShowsItInAnyCase)
{
    // The processor holds its delay memory inline: it lives on the heap.
    const auto processor = std::make_unique<VelmoraAudioProcessor>();
    const Editor editor (*processor);
    const auto upper = [] (const std::string& text) { return juce::String (text).toUpperCase().toStdString(); };
    const auto lower = [] (const std::string& text) { return juce::String (text).toLowerCase().toStdString(); };

    for (const auto& knob : knobs)
    {
        // Reads the caption through the member pointer, so the test follows whatever text the
        // editor shows.
        const auto caption = (editor.*knob.caption).getText().toStdString();
        ASSERT_FALSE (caption.empty()) << knob.id;

        // Tries six forms of each name: the caption and the ID, each as shown, upper-cased and
        // lower-cased. Every form gets a fresh instance, so an earlier setting cannot satisfy the
        // check.
        for (const auto& name : { caption, upper (caption), lower (caption), std::string (knob.id), upper (knob.id), lower (knob.id) })
        {
            const auto instance = Instantiate();
            ApplySettings (*instance, { { name, knob.value } });
            EXPECT_EQ (Described (*instance, knob.id), std::string (knob.id) + " = " + knob.value) << "--set " << name;
            instance->Release();
        }
    }

    const auto instance = Instantiate();
    // The bypass ID, lower-cased, accepts its display text "on".
    ApplySettings (*instance, { { "masterbypassid", "on" } });
    EXPECT_TRUE (IsBypassed (*instance)) << "--set masterbypassid=on";
    instance->Release();
}

TEST_F (ParameterSettings, ListsEveryParameterWithItsCaptionUnitRangeAndDefault)
{
    const auto instance = Instantiate();
    const auto listing = ParameterListing (*instance);

    EXPECT_NE (listing.find ("  MasterBypassID       (the host's) bypass or on (on bypasses the plug-in, bypass lets it work), "
                           "default bypass\n"), std::string::npos) << listing;
    for (const auto& knob : knobs)
    {
        char line[160];
        // Puts the ID after two spaces, padded to 20 columns, the layout every listing line is
        // expected to have. 160 bytes holds the longest row with room to spare.
        std::snprintf (line, sizeof (line), "  %-20s %s\n", knob.id, knob.listing);
        EXPECT_NE (listing.find (line), std::string::npos) << line << "missing from:\n" << listing;
    }

    // An unknown name lists them too.
    try
    {
        // An unknown name must throw std::invalid_argument, whose message ends with the full
        // listing.
        ApplySettings (*instance, { { "reverb", "1" } });
        ADD_FAILURE() << "an unknown name was taken";
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_EQ (std::string (error.what()),
                   "unknown parameter \"reverb\"; the plug-in's parameters, by ID or caption, are:\n" + listing);
    }
    instance->Release();
}
