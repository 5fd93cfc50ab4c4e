/*
 * Lists, sets and reports an effect's parameters through the plug-in's own conversions between
 * values and text. A parameter is found by its ID or by a knob caption from a fixed table,
 * compared without regard to case. A value goes from the user's text to a normalized value through
 * GetParameterValueFromString and is applied with Automate. A range or default is read back as the
 * text the plug-in gives for normalized 0, 1 or its default, tidied when it is a number. The
 * master bypass is left out of the description, and its listing line says which of its texts
 * bypasses.
 */
#include "ParameterSettings.h"

#include "HostString.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace
{
// The most text asked of the plug-in for each value string.
constexpr int32_t textLength = 32;

// What the editor's knobs are captioned, and the unit of each parameter's
// values; the plug-in itself tells its ranges and defaults.
struct ParameterCaption
{
    const char* id;
    const char* caption;
    const char* unit; // after the range, such as " ms"
};

// Only these IDs get a caption and a unit. Any other parameter is listed as "(the host's)" with no
// unit.
const ParameterCaption parameterCaptions[] = {
    { "overallGainKnob", "Gain", " (linear; the editor shows it in dB)" },
    { "diffusionAmountKnob", "Diffusion", "" },
    { "modulationAmp", "Modulation", " samples" },
    { "preDelayKnobValue", "Pre-delay", " ms" },
    { "reverbTimeKnob", "Time", "" },
    { "hpfFrequency", "HPF", " Hz" },
    { "lpfFrequency", "LPF", " Hz" },
    { "bitDepthKnobValue", "Bit Depth", " bits" },
    { "wetKnobValue", "Dry/Wet", " % wet" },
};

// A linear search. It returns nullptr for a parameter that is not in the table.
const ParameterCaption* CaptionOf (const std::string& id)
{
    for (const auto& caption : parameterCaptions)
        if (id == caption.id)
            return &caption;
    return nullptr;
}

std::string LowerCase (std::string text)
{
    std::transform (text.begin(), text.end(), text.begin(), [] (unsigned char c) { return char (std::tolower (c)); });
    return text;
}

// Gives a normalized value, from 0 to 1, as the text the plug-in shows for it.
std::string TextOf (const AAX_IACFEffectParameters& parameters, const std::string& id, double normalizedValue)
{
    HostString text;
    parameters.GetParameterStringFromValue (id.c_str(), normalizedValue, &text, textLength);
    return text.Text();
}

// A number as short as it reads, such as 20 or 0.1; other texts as they are.
std::string Tidy (const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod (text.c_str(), &end);
    // The empty check is needed because strtod takes nothing from "", which leaves end on the
    // terminator. A text with a unit after it, such as "20 Hz", is also returned unchanged.
    if (text.empty() || *end != '\0')
        return text;

    std::ostringstream out;
    // The stream's default format drops trailing zeros, so "20.000" becomes "20" and "0.100"
    // becomes "0.1". It keeps at most six significant digits.
    out << value;
    return out.str();
}

// What the parameter accepts, such as "20 to 1000" or "bypass or on".
std::string RangeOf (const AAX_IACFEffectParameters& parameters, const std::string& id)
{
    const auto lowest = Tidy (TextOf (parameters, id, 0.0));
    const auto highest = Tidy (TextOf (parameters, id, 1.0));
    char* end = nullptr;
    std::strtod (lowest.c_str(), &end);
    // When the lowest text is wholly a number, the range is continuous ("20 to 1000"). Otherwise
    // its two ends are named choices ("bypass or on").
    return lowest + (*end == '\0' ? " to " : " or ") + highest;
}

std::string MasterBypassID (const HostEffectInstance& instance)
{
    HostString id;
    instance.Parameters().GetMasterBypassParameter (&id);
    return id.Text();
}

std::string DefaultOf (const AAX_IACFEffectParameters& parameters, const std::string& id)
{
    double value = 0.0;
    parameters.GetParameterDefaultNormalizedValue (id.c_str(), &value);
    return Tidy (TextOf (parameters, id, value));
}

// The parameter an ID or the caption of its knob names, in any case.
std::optional<std::string> ParameterNamed (const HostEffectInstance& instance, const std::string& name)
{
    // IDs are tried before captions, so an ID wins over a caption spelled the same way.
    // "PRE-DELAY" matches the caption "Pre-delay" and yields "preDelayKnobValue".
    for (const auto& id : instance.ParameterIDs())
        if (LowerCase (name) == LowerCase (id))
            return id;

    for (const auto& caption : parameterCaptions)
        if (LowerCase (name) == LowerCase (caption.caption))
            return std::string (caption.id);
    return std::nullopt;
}
} // namespace

std::string ParameterListing (const HostEffectInstance& instance)
{
    const auto& parameters = instance.Parameters();
    const auto bypassID = MasterBypassID (instance);
    std::string listing;
    for (const auto& id : instance.ParameterIDs())
    {
        const auto* caption = CaptionOf (id);
        // The bypass's two texts do not say which one bypasses.
        const auto unit = id == bypassID ? " (" + TextOf (parameters, id, 1.0) + " bypasses the plug-in, "
                                               + TextOf (parameters, id, 0.0) + " lets it work)"
                                         : std::string (caption != nullptr ? caption->unit : "");
        // Each line is formatted into a fixed 200-byte buffer. The ID is padded to 20 characters
        // and the caption to 12.
        char line[200];
        std::snprintf (line, sizeof (line), "  %-20s %-12s %s%s, default %s\n", id.c_str(),
                       caption != nullptr ? caption->caption : "(the host's)", RangeOf (parameters, id).c_str(),
                       unit.c_str(), DefaultOf (parameters, id).c_str());
        listing += line;
    }
    return listing;
}

void ApplySettings (HostEffectInstance& instance, const std::vector<std::pair<std::string, std::string>>& settings)
{
    auto& parameters = instance.Parameters();

    for (const auto& [name, text] : settings)
    {
        // Settings are applied in order, so when one fails the earlier ones stay applied to the
        // instance.
        const auto named = ParameterNamed (instance, name);
        if (! named)
            throw std::invalid_argument ("unknown parameter \"" + name + "\"; the plug-in's parameters, by ID or "
                                         "caption, are:\n" + ParameterListing (instance));
        const auto& id = *named;

        double value = 0.0;
        // The plug-in reads the text in its own units and turns it into a normalized value, as if
        // the user had typed it into its editor.
        if (parameters.GetParameterValueFromString (id.c_str(), &value, HostString (text)) != resultSuccess)
            throw std::invalid_argument ("\"" + text + "\" is no value of " + id + ", which takes "
                                         + RangeOf (parameters, id));

        if (const auto result = instance.Automate (id.c_str(), value); result != resultSuccess)
            throw std::invalid_argument ("the plug-in refused " + id + " = " + text + " (" + std::to_string (result) + ")");
    }
}

bool IsBypassed (const HostEffectInstance& instance)
{
    const auto id = MasterBypassID (instance);
    // A normalized value above 0.5 counts as on, which matches the listing, where the text for 1.0
    // bypasses. An empty ID means there is no bypass.
    return ! id.empty() && instance.NormalizedValue (id.c_str()) > 0.5;
}

std::vector<std::string> DescribeParameters (const HostEffectInstance& instance)
{
    const auto bypassID = MasterBypassID (instance);
    std::vector<std::string> lines;
    for (const auto& id : instance.ParameterIDs())
    {
        if (id == bypassID)
            continue;

        HostString text;
        instance.Parameters().GetParameterValueString (id.c_str(), &text, textLength);
        // The current value's text, tidied in the same way as the numbers in the listing.
        lines.push_back (id + " = " + Tidy (text.Text()));
    }
    return lines;
}
