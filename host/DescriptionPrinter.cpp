/*
 * Turns a HostCollection's record of a plug-in's description into indented text. PrintDescription
 * writes the manufacturer and the packages, then walks each effect in the order the plug-in added
 * it. PrintComponent and PrintProperties write the nested levels, and PropertyText and the small
 * helpers decide how single values read.
 */
#include "DescriptionPrinter.h"

#include "AAX_Properties.h"
#include "CallLog.h"
#include "HostIdentifiers.h"

#include <cstdio>

namespace
{
std::string StemFormatText (AAX_CPropertyValue format)
{
    switch (format)
    {
        case AAX_eStemFormat_None: return "none";
        case AAX_eStemFormat_Mono: return "mono";
        case AAX_eStemFormat_Stereo: return "stereo";
        // Any other value is shown by its number, for example "stem format 7".
        default: return "stem format " + std::to_string (format);
    }
}

std::string HexText (uint32_t value)
{
    char text[16];
    // Eight hex digits with leading zeros, so 0x10203 reads 0x00010203.
    std::snprintf (text, sizeof (text), "0x%08X", value);
    return text;
}

std::string Quoted (const std::string& text)
{
    // Only wraps the text; quotes inside it are not escaped.
    return '"' + text + '"';
}

void PrintProperties (std::ostream& out, const HostPropertyMap& properties, const char* indent)
{
    for (const auto& [property, value] : properties.Properties())
        out << indent << PropertyText (property, value) << '\n';
}

void PrintComponent (std::ostream& out, const HostComponentDescriptor& component, size_t number)
{
    out << "  Component " << number << '\n';

    for (const auto& field : component.Fields())
        out << "    Field " << field.index << ": " << field.what << '\n';

    for (const auto& proc : component.ProcessProcs())
    {
        // Procedure pointers print as addresses, or as null when the plug-in left instance init or
        // background out.
        out << "    Process procedure " << proc.id << ": "
            << CallLog::Format (reinterpret_cast<const void*> (proc.process)) << ", instance init "
            << CallLog::Format (reinterpret_cast<const void*> (proc.instanceInit)) << ", background "
            << CallLog::Format (reinterpret_cast<const void*> (proc.background)) << '\n';

        // A procedure given no property map has an empty reference here and prints no property
        // lines.
        if (proc.properties)
            PrintProperties (out, *proc.properties, "      ");
    }
}
} // namespace

std::string PropertyText (int32_t property, AAX_CPropertyValue value)
{
    switch (property)
    {
        case AAX_eProperty_ManufacturerID: return "ManufacturerID: " + FourCharCodeText (uint32_t (value));
        case AAX_eProperty_ProductID: return "ProductID: " + FourCharCodeText (uint32_t (value));
        case AAX_eProperty_PlugInID_Native: return "PlugInID_Native: " + FourCharCodeText (uint32_t (value));
        case AAX_eProperty_InputStemFormat: return "InputStemFormat: " + StemFormatText (value);
        case AAX_eProperty_OutputStemFormat: return "OutputStemFormat: " + StemFormatText (value);
        case AAX_eProperty_CanBypass: return "CanBypass: " + std::to_string (value);
        // Properties not named above print as number and value, such as "Property 7: 1".
        default: return "Property " + std::to_string (property) + ": " + std::to_string (value);
    }
}

void PrintDescription (std::ostream& out, const HostCollection& collection)
{
    out << "Manufacturer: " << Quoted (collection.ManufacturerName()) << '\n';

    for (const auto& name : collection.PackageNames())
        out << "Package: " << Quoted (name) << '\n';
    out << "Package version: " << HexText (collection.PackageVersion()) << '\n';

    for (const auto& effect : collection.Effects())
    {
        // AddEffect keeps only effects whose descriptor converted, so this dereference has a
        // descriptor behind it.
        const auto& descriptor = *effect.descriptor;
        out << "Effect " << Quoted (effect.id) << '\n';

        for (const auto& name : descriptor.Names())
            out << "  Name: " << Quoted (name) << '\n';
        for (const auto category : descriptor.Categories())
            out << "  Category: " << category << '\n';
        for (const auto& proc : descriptor.ProcPtrs())
            out << "  Procedure " << proc.id << ": " << CallLog::Format (static_cast<const void*> (proc.proc)) << '\n';
        if (descriptor.Properties())
            PrintProperties (out, *descriptor.Properties(), "  ");

        // Components are numbered from 1 again within each effect.
        size_t number = 0;
        for (const auto& component : descriptor.Components())
            PrintComponent (out, *component, ++number);
    }
}
