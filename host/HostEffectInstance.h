#pragma once

#include "AAX_IACFEffectParameters.h"
#include "HostChunk.h"
#include "HostComponentDescriptor.h"
#include "HostEffectDescriptor.h"
#include "HostInstanceServices.h"
#include "HostRef.h"

#include <map>
#include <string>
#include <vector>

// One effect instance as the host runs it, from creation to release: the
// host creates it through the effect's factory, initialises it with its
// services, lays out the processing context of the component whose channel
// layouts it chose, renders blocks through the component's processing
// procedure, automates it and keeps its chunks.
class HostEffectInstance
{
public:
    // Throws std::runtime_error when the effect has no component for the
    // settings' layouts, no factory, or its factory makes no instance.
    explicit HostEffectInstance (const HostEffectDescriptor& effect, const HostInstanceSettings& settings = {});
    ~HostEffectInstance();

    HostEffectInstance (const HostEffectInstance&) = delete;
    HostEffectInstance& operator= (const HostEffectInstance&) = delete;

    // The input and output layouts of a component's processing procedure;
    // false when it gives none.
    static bool StemFormatsOf (const HostComponentDescriptor& component, AAX_EStemFormat& input, AAX_EStemFormat& output);

    // The instance's interface (version 3); valid until Release().
    AAX_IACFEffectParameters& Parameters() const { return *mParameters; }
    AAX_Result InitializeResult() const { return mInitializeResult; }
    const HostInstanceServices& Services() const { return *mServices; }

    int NumChannels() const { return int (mInputChannels.size()); }

    // Renders one block: NumChannels() pointers each; outputs may be the inputs.
    // Packets the instance posted since the last block reach their ports first.
    void Process (const float* const* inputs, float* const* outputs, int32_t numSamples);

    // What a host does when the user or its automation moves a parameter.
    AAX_Result Automate (const char* parameterID, double normalizedValue);
    AAX_Result SetBypass (bool bypassed);

    // The instance's parameter IDs in index order.
    std::vector<std::string> ParameterIDs() const;
    double NormalizedValue (const char* parameterID) const;

    // The chunk of that ID as the host saves it: size first, then the chunk.
    AAX_Result SaveChunk (AAX_CTypeID chunkID, HostChunk& chunk) const;
    AAX_Result RestoreChunk (const HostChunk& chunk);
    bool MatchesChunk (const HostChunk& chunk) const;

    // Uninitialises and releases the instance; the destructor does it otherwise.
    AAX_Result Release();

private:
    void LayOutContext (const HostComponentDescriptor& component);
    void DeliverPackets();

    AAX_IACFEffectParameters* mParameters = nullptr;
    HostRef<HostInstanceServices> mServices;
    AAX_Result mInitializeResult = resultSuccess;

    AAX_CProcessProc mProcess = nullptr;
    std::vector<void*> mContext;                          // one pointer per field
    std::vector<float*> mInputChannels, mOutputChannels;  // what the audio fields point at
    int32_t mBufferLength = 0;
    std::map<AAX_CFieldIndex, std::vector<uint64_t>> mPorts;       // data-in ports
    std::map<AAX_CFieldIndex, std::vector<uint64_t>> mPrivateData; // reset by the instance
    std::map<AAX_CFieldIndex, uint32_t> mFieldSizes;
};
