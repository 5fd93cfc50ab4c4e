#pragma once

#include "AAX_CEffectGUI.h"
#include "VelmoraMessageThread.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

// Velmora's editor as an AAX host shows it: the processor's own editor,
// built for the instance the host initialises this object with and placed
// in the native view the host hands over. On Linux the native view is an X11
// window. The editor is deleted when the host takes the view away.
// The editor is made, placed and deleted on JUCE's message thread, whichever
// host thread calls: the plug-in's own message thread, unless the host runs
// JUCE's message loop on the thread that makes this object.
class VelmoraEffectGUI final : public AAX_CEffectGUI
{
public:
    VelmoraEffectGUI();
    ~VelmoraEffectGUI() override;

    AAX_Result Initialize (IACFUnknown* instance) override;
    AAX_Result Uninitialize() override;

    // The editor's size; resultNullObject while there is no editor (the
    // view is closed, or another GUI object shows this instance's editor).
    AAX_Result GetViewSize (AAX_Point* size) const override;

private:
    void CreateViewContents() override;
    void CreateViewContainer() override;
    void DeleteViewContainer() override;

    void DeleteEditor();

    // Held while this object lives, when the host runs no message loop of
    // JUCE's; declared before the editor, which it outlives.
    std::optional<juce::SharedResourcePointer<VelmoraMessageThread>> messageThread;

    // Set and reset on the message thread only, while the calling thread waits.
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
