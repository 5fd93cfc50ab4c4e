#include "ParameterSettings.h"

#include "HostString.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace
{
constexpr int32_t textLength = 32;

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
    if (text.empty() || *end != '\0')
        return text;

    std::ostringstream out;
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
    return lowest + (*end == '\0' ? " to " : " or ") + highest;
}

std::string MasterBypassID (const HostEffectInstance& instance)
{
    HostString id;
    instance.Parameters().GetMasterBypassParameter (&id);
    return id.Text();
}

std::string ParameterList (const HostEffectInstance& instance)
{
    std::string list;
    for (const auto& id : instance.ParameterIDs())
        list += "\n  " + id + " (" + RangeOf (instance.Parameters(), id) + ")";
    return list;
}
} // namespace

void ApplySettings (HostEffectInstance& instance, const std::vector<std::pair<std::string, std::string>>& settings)
{
    auto& parameters = instance.Parameters();

    for (const auto& [id, text] : settings)
    {
        int32_t index = -1;
        if (parameters.GetParameterIndex (id.c_str(), &index) != resultSuccess)
            throw std::invalid_argument ("unknown parameter \"" + id + "\"; the plug-in's parameters are:"
                                         + ParameterList (instance));

        double value = 0.0;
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
        lines.push_back (id + " = " + Tidy (text.Text()));
    }
    return lines;
}
