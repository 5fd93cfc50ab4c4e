/*
 * Turns the command's arguments into RenderOptions, refusing before any work what the command
 * cannot honour. Parse walks the arguments once: it checks numbers by range and wholeness, rejects
 * any value option given twice, and keeps the reverb names as text. After the loop it resolves
 * those names and runs three checks over the paths: no standard streams, no misleading extension,
 * no output shared with another. Usage and HelpHint build their text around the command name a
 * starting script may give, falling back to the program's own name.
 */
#include "RenderOptions.h"

#include "CommandLineFiles.h"
#include "ReverbNames.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <locale>
#include <set>
#include <sstream>
#include <stdexcept>

namespace
{
// The whole text as one decimal number: 0x20 or 5s are not numbers here.
double NumberOf (const std::string& option, const std::string& text)
{
    // The classic locale keeps '.' as the decimal point whatever the user's locale is.
    std::istringstream stream (text);
    stream.imbue (std::locale::classic());
    double value = 0.0;
    // Leading and trailing spaces pass, but anything else left after the number refuses the text.
    // "5s" leaves "s" unread, and "0x20" reads 0 then leaves "x20". Empty text fails the read
    // itself, and an infinite or NaN value is refused too.
    if (! (stream >> value) || ! (stream >> std::ws).eof() || ! std::isfinite (value))
        throw std::invalid_argument (option + " needs a number, not \"" + text + "\"");
    return value;
}

double NumberWithin (const std::string& option, const std::string& text, double lowest, double highest)
{
    const double value = NumberOf (option, text);
    // Both bounds are inclusive. "--tail 61" gives "--tail must lie between 0 and 60, not 61",
    // echoing the text as the user wrote it.
    if (value < lowest || value > highest)
    {
        std::ostringstream message;
        message << option << " must lie between " << lowest << " and " << highest << ", not " << text;
        throw std::invalid_argument (message.str());
    }
    return value;
}

// `why` says what a fraction would be: "of samples".
double WholeNumberWithin (const std::string& option, const std::string& text, double lowest, double highest,
                          const std::string& why)
{
    const double value = NumberWithin (option, text, lowest, highest);
    // The range is checked first, then the fraction: "--block 2.5" lies within 1 to 16384 and is
    // refused only here, as "--block needs a whole number of samples".
    if (value != std::floor (value))
        throw std::invalid_argument (option + " needs a whole number " + why);
    return value;
}

// The option's long name, for one given by its short one.
std::string LongName (const std::string& option)
{
    // The duplicate check keys on this name, so "-i a.wav --input b.wav" counts as one option
    // given twice.
    if (option == "-i")
        return "--input";
    if (option == "-o")
        return "--output";
    return option;
}

// The files the command writes, each with the option that names it.
std::vector<std::pair<std::string, std::string>> OutputsOf (const RenderOptions& options)
{
    // The main output is always written, under its default name when --output is not given. The
    // optional files follow only when named, in this fixed order.
    std::vector<std::pair<std::string, std::string>> outputs { { "--output", options.outputPath } };
    for (const auto& [option, path] : { std::pair { "--editor", &options.editorPicturePath },
                                        std::pair { "--diagram", &options.diagramPicturePath },
                                        std::pair { "--save-preset", &options.savePresetPath } })
        if (*path)
            outputs.emplace_back (option, **path);
    return outputs;
}

// "-", which other tools take for standard input or output, would here be a
// file of that name: the command reads and writes files only.
void RefuseStandardStreams (const RenderOptions& options)
{
    // Both files the command reads are checked, whichever of them was given.
    for (const auto& [option, path] : { std::pair { "--input", &options.inputPath },
                                        std::pair { "--load-preset", &options.loadPresetPath } })
        if (*path == "-")
            throw std::invalid_argument (std::string (option) + " -: the command reads and writes files only, not "
                                         "standard input; write it to a file first");

    // The outputs include the default one, though that name is never "-".
    for (const auto& [option, path] : OutputsOf (options))
        if (path == "-")
            throw std::invalid_argument (option + " -: the command reads and writes files only, not standard "
                                         "output; give the name of a file to write");
}

// The extension of the file a path names, in lower case: ".wav", or nothing.
std::string ExtensionOf (const std::string& path)
{
    // With no slash, find_last_of returns npos, and npos + 1 wraps to 0, so the whole path is the
    // name. The dot is searched in the name only: "dir.d/out" has no extension, and "OUT.WAV"
    // gives ".wav".
    const auto name = path.substr (path.find_last_of ('/') + 1);
    const auto dot = name.find_last_of ('.');
    return dot == std::string::npos ? std::string() : juce::String (name.substr (dot)).toLowerCase().toStdString();
}

// A name that promises another format than the one written misleads
// whatever opens the file by its name; a name that promises none is taken.
void RefuseOtherFormats (const RenderOptions& options)
{
    struct Kind { const char* written; std::set<std::string> others; };
    static const Kind audio { "32-bit float WAV files", { ".mp3", ".flac", ".ogg", ".opus", ".aif", ".aiff", ".m4a", ".caf", ".w64" } };
    static const Kind picture { "PNG pictures", { ".jpg", ".jpeg", ".gif", ".bmp", ".webp", ".tif", ".tiff" } };
    for (const auto& [option, path] : OutputsOf (options))
    {
        // The preset file has no kind, so any extension is taken for it.
        const Kind* kind = option == "--output" ? &audio : option == "--save-preset" ? nullptr : &picture;
        // Only extensions in the lists are refused; an unknown extension, or none, passes.
        // "--output take.FLAC" lowers to ".flac" and is refused.
        if (const auto extension = ExtensionOf (path); kind != nullptr && kind->others.count (extension) != 0)
            throw std::invalid_argument (option + " " + path + ": " + extension + " names another format; the command writes "
                                         + kind->written + " only");
    }
}

// Each file the command writes must be a file of its own, also through a link.
void RefuseSharedOutputs (const RenderOptions& options)
{
    const auto outputs = OutputsOf (options);
    // Every pair is compared once through what ResolvedFileAt gives for each path. The message
    // names the later option's path.
    for (size_t i = 0; i < outputs.size(); ++i)
        for (size_t j = i + 1; j < outputs.size(); ++j)
            if (ResolvedFileAt (outputs[i].second) == ResolvedFileAt (outputs[j].second))
                throw std::invalid_argument (outputs[i].first + " and " + outputs[j].first + " name the same file, "
                                             + outputs[j].second);
}
} // namespace

RenderOptions RenderOptions::Parse (const std::vector<std::string>& arguments)
{
    RenderOptions options;
    bool pluginGiven = false;
    std::optional<std::string> algorithmName, variantName;

    // Long names of the value options seen so far. Options without a value are never recorded, so
    // repeating --quiet or --help is harmless.
    std::set<std::string> given;

    for (size_t i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        // The value of an option that takes one, given only once: of two,
        // the one meant cannot be told.
        const auto value = [&]() -> const std::string& {
            // An option that ends the command line has no value to take.
            if (i + 1 >= arguments.size())
                throw std::invalid_argument (argument + " needs a value");
            // --set is exempt because it is meant to be repeated.
            if (argument != "--set" && ! given.insert (LongName (argument)).second)
                throw std::invalid_argument (LongName (argument) + " is given more than once");
            // Advancing i here keeps the loop from reading the value as an argument. A value that
            // starts with '-' is still taken, so "--output -" reaches RefuseStandardStreams.
            return arguments[++i];
        };

        if (argument == "--help" || argument == "-h")
            options.helpWanted = true;
        else if (argument == "--quiet" || argument == "-q")
            options.quiet = true;
        else if (argument == "--input" || argument == "-i")
            options.inputPath = value();
        else if (argument == "--output" || argument == "-o")
            options.outputPath = value();
        else if (argument == "--rate")
            options.sampleRate = WholeNumberWithin (argument, value(), lowestRate, highestRate,
                                                    "of hertz: a WAV file holds no other");
        else if (argument == "--block")
            options.blockSize = int (WholeNumberWithin (argument, value(), 1, largestBlock, "of samples"));
        else if (argument == "--tail")
            options.tailSeconds = NumberWithin (argument, value(), 0.0, longestTail);
        else if (argument == "--algorithm")
            algorithmName = value();
        else if (argument == "--variant")
            variantName = value();
        else if (argument == "--editor")
            options.editorPicturePath = value();
        else if (argument == "--diagram")
            options.diagramPicturePath = value();
        else if (argument == "--load-preset")
            options.loadPresetPath = value();
        else if (argument == "--save-preset")
            options.savePresetPath = value();
        else if (argument == "--set")
        {
            const auto& setting = value();
            const auto equals = setting.find ('=');
            // An empty ID is refused, but an empty value is not. The first '=' splits, so "x=a=b"
            // sets x to "a=b".
            if (equals == std::string::npos || equals == 0)
                throw std::invalid_argument ("--set needs ID=VALUE, not \"" + setting + "\"");
            options.settings.emplace_back (setting.substr (0, equals), setting.substr (equals + 1));
        }
        else if (! argument.empty() && argument[0] == '-')
            throw std::invalid_argument ("unknown option " + argument);
        else if (! pluginGiven)
        {
            // The first argument that is not an option names the plug-in; a second one is refused
            // below. A lone "-" starts with '-' and is reported as an unknown option.
            options.pluginPath = argument;
            pluginGiven = true;
        }
        else
            throw std::invalid_argument ("unexpected argument " + argument);
    }

    // --help alone needs no plug-in.
    if (! pluginGiven && ! options.helpWanted)
        throw std::invalid_argument ("no plug-in given");

    // Names are resolved after the loop so that --variant may come before --algorithm. Without
    // --algorithm, the variant is looked up under algorithm 0, with false saying that none was
    // given.
    if (algorithmName)
        options.algorithm = ReverbNames::AlgorithmNamed (*algorithmName);
    if (variantName)
        options.variant = ReverbNames::VariantNamed (options.algorithm.value_or (0), *variantName,
                                                     options.algorithm.has_value());

    // These checks run in this order, so a "-" gets its own message before any other check looks
    // at it.
    RefuseStandardStreams (options);
    RefuseOtherFormats (options);
    RefuseSharedOutputs (options);

    return options;
}

std::string RenderOptions::HelpHint (const std::string& command)
{
    // Without a command, the hint names the program and the plug-in it needs.
    return "Run '" + (command.empty() ? std::string ("aax_render PLUGIN") : command)
           + " --help' for the options and the plug-in's parameters.\n";
}

std::string RenderOptions::Usage (const std::string& command)
{
    // Started by a script that names the plug-in itself, the user gives none.
    const auto start = "usage: " + (command.empty() ? std::string ("aax_render") : command) + " ";
    // The indent matches the first line's prefix, so the continuation lines start under the first
    // option: "usage: aax_render " is 18 characters.
    const std::string indent (start.size(), ' ');
    // PLUGIN appears only when the program is run by its own name. A script's command already
    // names the plug-in.
    return start + (command.empty() ? "PLUGIN " : "") + "[--input IN.wav] [--output OUT.wav] [--rate HZ] [--block SAMPLES]\n"
           + indent + "[--tail SECONDS] [--set ID=VALUE]... [--algorithm NAME] [--variant NAME]\n"
           + indent + "[--editor PICTURE.png] [--diagram PICTURE.png]\n"
           + indent + "[--load-preset FILE] [--save-preset FILE] [--quiet]\n"
           "\n"
           "Renders audio through the plug-in's AAX module in the host stand-in and writes a\n"
           "32-bit float WAV file (default velmora-render.wav).\n"
           "  --input   a mono or stereo WAV file; without one a built-in test signal of\n"
           "            percussive hits and a chord is rendered\n"
           "  --rate    the session's sample rate, 8000 to 192000 (default: the input's, or 48000);\n"
           "            an input at another rate is resampled\n"
           "  --block   samples per processing block, 1 to 16384 (default 512)\n"
           "  --tail    seconds of silence rendered after the input, 0 to 60; by default the\n"
           "            tail lasts until the output has stayed below -90 dBFS for 100 ms,\n"
           "            counted from 0.25 s after the input's end, by when the plug-in has\n"
           "            answered the input's last sound (100 ms of pre-delay at most, then\n"
           "            150 ms of its longest delay line); at most 60 s\n"
           "  --set     a parameter by its ID or by the caption the editor shows (any case), in\n"
           "            the units listed below, such as --set time=0.5, --set dry/wet=40 or\n"
           "            --set MasterBypassID=on; repeat for more\n"
           "  --algorithm, --variant\n"
           "            the reverb, by the names its buttons show (any case; the part before\n"
           "            \" - \" will do): the plug-in's window is opened on a virtual X server of\n"
           "            its own, never on DISPLAY, and the buttons are clicked. The variants\n"
           "            follow the algorithm (a new instance runs Schroeder, Four):\n"
           + ReverbNames::Listing ("              ") +
           "  --editor  saves a picture of the plug-in's window after the render, the Overview's\n"
           "            blocks showing their values\n"
           "  --diagram saves a picture of the selected reverb's diagram, opened from the Overview,\n"
           "            its blocks showing their values\n"
           "  --load-preset, --save-preset\n"
           "            restores the plug-in's controls chunk from a file before the --set options\n"
           "            apply, or saves it after them. The chunk holds the nine parameters, not the\n"
           "            algorithm and variant (nor the bypass), as the plug-in defines it\n"
           "  --quiet   shows no progress; otherwise a render that takes more than a second\n"
           "            shows its progress when standard error is a terminal\n"
           "  -i, -o, -q, -h\n"
           "            short for --input, --output, --quiet and --help\n"
           "\n"
           "Every file is written whole before any is put in place; a file replaced keeps its\n"
           "owner, permissions, ACL, extended attributes and other names, and signals that\n"
           "end the command wait until every file is in place. The exit status is\n"
           "  0  when everything was rendered and every file written;\n"
           "  1  when the plug-in, the render or the writing of a file failed (no file was put\n"
           "     in place then, unless the message says otherwise), or the summary could not\n"
           "     be written;\n"
           "  2  when an option, the input, a preset, a setting or an output was refused,\n"
           "     before any work was done;\n"
           "  128 + N, as a shell reports it, when signal N ended the command (130 for Ctrl-C).\n";
}
