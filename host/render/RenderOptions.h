#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// What to render: the command line of aax_render.
struct RenderOptions
{
    std::string pluginPath;
    std::optional<std::string> inputPath;       // none: the built-in test signal
    std::string outputPath = "velmora-render.wav";
    std::optional<double> sampleRate;           // none: the input's rate, or 48 kHz
    int blockSize = 512;
    std::optional<double> tailSeconds;          // silence rendered after the input; none: until the reverb has died away
    std::vector<std::pair<std::string, std::string>> settings; // parameter ID and value text, in order
    std::optional<int> algorithm, variant;      // buttons to click in the plug-in's window (ReverbNames)
    std::optional<std::string> editorPicturePath, diagramPicturePath;
    std::optional<std::string> loadPresetPath, savePresetPath;
    bool helpWanted = false;
    bool quiet = false;                          // no progress, even on a terminal

    static constexpr double lowestRate = 8000.0, highestRate = 192000.0;
    static constexpr int largestBlock = 16384;
    static constexpr double longestTail = 60.0;

    // Throws std::invalid_argument saying what is wrong with the arguments.
    static RenderOptions Parse (const std::vector<std::string>& arguments);

    // Whether the plug-in's window is opened.
    bool NeedsEditor() const { return algorithm || variant || editorPicturePath || diagramPicturePath; }

    // How to use it, as started by `command`, which names the plug-in
    // itself; as the program itself when empty.
    static std::string Usage (const std::string& command = {});

    // The line that follows a usage error: where the usage is, for the
    // command as Usage takes it.
    static std::string HelpHint (const std::string& command = {});

    // The environment variable in which a script that starts the program
    // gives its own name, for the usage.
    static constexpr const char* commandVariable = "AAX_RENDER_COMMAND";
};
