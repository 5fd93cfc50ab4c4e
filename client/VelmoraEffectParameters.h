#pragma once

#include "AAX_CEffectParameters.h"
#include "VelmoraProcessContext.h"
#include "VelmoraStateChunk.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One Velmora instance as an AAX host sees it: the effect-parameters object
// that owns the processor for the instance's whole life. The host's master
// bypass and the processor's parameters are its AAX parameters; the
// processor's own state is a chunk after the controls chunk; the host's
// processing procedure renders through Process().
class VelmoraEffectParameters final : public AAX_CEffectParameters,
                                      private juce::AudioProcessorListener
{
public:
    // The processor is prepared for blocks of at most this many samples;
    // longer host blocks are rendered in pieces.
    static constexpr int maximumBlockSize = 4096;

    VelmoraEffectParameters();
    ~VelmoraEffectParameters() override;

    AAX_Result EffectInit() override;
    AAX_Result Uninitialize() override;

    AAX_Result GetParameterName (AAX_CParamID id, AAX_IString* name) const override;
    AAX_Result GetParameterNameOfLength (AAX_CParamID id, AAX_IString* name, int32_t length) const override;
    AAX_Result GetParameterValueFromString (AAX_CParamID id, double* value, const AAX_IString& text) const override;
    AAX_Result GetParameterStringFromValue (AAX_CParamID id, double value, AAX_IString* text,
                                            int32_t maxLength) const override;
    AAX_Result GetParameterValueString (AAX_CParamID id, AAX_IString* text, int32_t maxLength) const override;
    AAX_Result GetParameterNormalizedValue (AAX_CParamID id, double* value) const override;
    AAX_Result SetParameterNormalizedValue (AAX_CParamID id, double value) override;
    AAX_Result UpdateParameterNormalizedValue (AAX_CParamID id, double value, AAX_EUpdateSource source) override;
    AAX_Result ResetFieldData (AAX_CFieldIndex field, void* data, uint32_t size) const override;

    AAX_Result GetNumberOfChunks (int32_t* count) const override;
    AAX_Result GetChunkIDFromIndex (int32_t index, AAX_CTypeID* chunkID) const override;
    AAX_Result GetChunkSize (AAX_CTypeID chunkID, uint32_t* size) const override;
    AAX_Result GetChunk (AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const override;
    AAX_Result SetChunk (AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) override;

    // Renders one block of the host's context in place in its outputs.
    // Audio thread; allocates nothing.
    void Process (const VelmoraProcessContext& context) noexcept;

    juce::AudioProcessor& Processor() noexcept { return *processor; }

private:
    // The processor's parameter behind an AAX parameter ID; null for the
    // bypass and for IDs the processor does not have.
    juce::AudioProcessorParameter* ProcessorParameter (AAX_CParamID id) const;

    // Hands a value the host decided on to the processor's parameter.
    void ApplyHostValue (juce::AudioProcessorParameter& parameter, double normalizedValue);

    AAX_Result PrepareProcessor();
    void AddBypassParameter();
    void AddParameters();

    // Hands the parameter to the manager; false (and deleted) when its ID is taken.
    bool AddOwnedParameter (AAX_IParameter* parameter);

    // The processor's side of the parameters: its own changes go to the host.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;

    // The AAX ID of the processor's parameter at `index`, or null.
    AAX_CParamID ParameterIDAt (int index) const;

    void StopListening();

    const std::unique_ptr<juce::AudioProcessor> processor;
    std::vector<std::string> parameterIDs; // by the processor's parameter index
    std::map<std::string, juce::AudioProcessorParameter*, std::less<>> parametersByID;
    bool listening = false;
    bool bypassPacketRegistered = false;

    int numChannels = 0; // of the layout the host chose; 0 until initialised
    juce::MidiBuffer midiMessages;

    mutable VelmoraStateChunk stateChunk;
    int32_t stateChunkIndex = 0;
};
