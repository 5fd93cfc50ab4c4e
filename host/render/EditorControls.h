#pragma once

#include "EditorWindow.h"

#include <optional>

// What a user does in Velmora's editor, at the places its controls show:
// clicking the algorithm and variant buttons, clicking the Overview's blocks
// to see their values, double-clicking the reverb block to open its diagram
// and clicking its blocks.
// Each checks what the editor then shows and throws std::runtime_error when
// the clicks did not take.
class EditorControls
{
public:
    explicit EditorControls (EditorWindow& window);

    // Clicks the algorithm's button, when one is given, then the variant's
    // (indices as in ReverbNames), and waits until the editor shows both
    // selected.
    void Choose (std::optional<int> algorithm, std::optional<int> variant);

    // The editor with every block of the Overview showing its value.
    juce::Image PictureWithValues();

    // The diagram of the reverb the Overview's reverb block opens, with
    // every block of it showing its value.
    juce::Image ReverbDiagramPicture();

private:
    enum class Row { algorithms, variants };

    // The one button of the row the picture shows lit: its index, -1 for
    // none, -2 for more than one.
    static int LitButton (const juce::Image& picture, Row row);
    void WaitUntilLit (Row row, int button, const std::string& failure);

    EditorWindow& mWindow;
};
