#pragma once

#include "AAX_CEffectGUI.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Velmora's editor as an AAX host shows it: the processor's own editor,
// built for the instance the host initialises this object with and placed
// in the native view the host hands over. On Linux the native view is an X11
// window. The editor is deleted when the host takes the view away.
class VelmoraEffectGUI final : public AAX_CEffectGUI
{
public:
    VelmoraEffectGUI();
    ~VelmoraEffectGUI() override;

    AAX_Result Uninitialize() override;
    AAX_Result GetViewSize (AAX_Point* size) const override;

private:
    void CreateViewContents() override;
    void CreateViewContainer() override;
    void DeleteViewContainer() override;

    void DeleteEditor();

    // The plug-in's own message manager, for as long as a GUI object lives;
    // the thread the host calls the GUI on is its message thread.
    juce::ScopedJuceInitialiser_GUI juceGUI;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
