#pragma once

#include "AAX_CChunkDataParser.h"
#include "AAX_CPacketDispatcher.h"
#include "AAX_CParameterManager.h"
#include "AAX_IEffectParameters.h"
#include "AAX_SPlugInChunk.h"

#include <atomic>
#include <mutex>
#include <set>
#include <string>

class AAX_IAutomationDelegate;
class AAX_IController;
class AAX_ITransport;

// The ID and the name of the one chunk this class saves: every parameter's
// value except those filtered on save.
inline constexpr AAX_CTypeID cControlsChunkID = AAX_FourCharCode ("elck");
inline constexpr char CONTROLS_CHUNK_DESCRIPTION[] = "Complete Controls State";

// The data model of one effect instance as the host sees it: its parameters,
// its controls chunk and the host's notifications. A plug-in derives from it,
// adds its parameters in EffectInit and overrides what it handles itself.
class AAX_CEffectParameters : public AAX_IEffectParameters
{
public:
    AAX_CEffectParameters();
    ~AAX_CEffectParameters() override;

    int32_t InternalQueryInterface (const _acfUID& iid, void** out) override;

    AAX_Result Initialize (IACFUnknown* host) override;
    AAX_Result Uninitialize() override;
    AAX_Result NotificationReceived (AAX_CTypeID type, const void* data, uint32_t size) override;

    AAX_Result GetNumberOfParameters (int32_t* count) const override;
    AAX_Result GetMasterBypassParameter (AAX_IString* parameterID) const override;
    AAX_Result GetParameterIsAutomatable (AAX_CParamID id, AAX_CBoolean* automatable) const override;
    AAX_Result GetParameterNumberOfSteps (AAX_CParamID id, int32_t* steps) const override;
    AAX_Result GetParameterName (AAX_CParamID id, AAX_IString* name) const override;
    AAX_Result GetParameterNameOfLength (AAX_CParamID id, AAX_IString* name, int32_t length) const override;
    AAX_Result GetParameterDefaultNormalizedValue (AAX_CParamID id, double* value) const override;
    AAX_Result SetParameterDefaultNormalizedValue (AAX_CParamID id, double value) override;
    AAX_Result GetParameterType (AAX_CParamID id, AAX_EParameterType* type) const override;
    AAX_Result GetParameterOrientation (AAX_CParamID id, AAX_EParameterOrientation* orientation) const override;
    AAX_Result GetParameter (AAX_CParamID id, AAX_IParameter** parameter) override;
    AAX_Result GetParameterIndex (AAX_CParamID id, int32_t* index) const override;
    AAX_Result GetParameterIDFromIndex (int32_t index, AAX_IString* id) const override;
    AAX_Result GetParameterValueInfo (AAX_CParamID id, int32_t selector, int32_t* value) const override;
    AAX_Result GetParameterValueFromString (AAX_CParamID id, double* value, const AAX_IString& text) const override;
    AAX_Result GetParameterStringFromValue (AAX_CParamID id, double value, AAX_IString* text,
                                            int32_t maxLength) const override;
    AAX_Result GetParameterValueString (AAX_CParamID id, AAX_IString* text, int32_t maxLength) const override;
    AAX_Result GetParameterNormalizedValue (AAX_CParamID id, double* value) const override;
    AAX_Result SetParameterNormalizedValue (AAX_CParamID id, double value) override;
    AAX_Result SetParameterNormalizedRelative (AAX_CParamID id, double delta) override;
    AAX_Result TouchParameter (AAX_CParamID id) override;
    AAX_Result ReleaseParameter (AAX_CParamID id) override;
    AAX_Result UpdateParameterTouch (AAX_CParamID id, AAX_CBoolean touched) override;
    AAX_Result UpdateParameterNormalizedValue (AAX_CParamID id, double value, AAX_EUpdateSource source) override;
    AAX_Result UpdateParameterNormalizedRelative (AAX_CParamID id, double delta) override;
    AAX_Result GenerateCoefficients() override;
    AAX_Result ResetFieldData (AAX_CFieldIndex field, void* data, uint32_t size) const override;

    AAX_Result GetNumberOfChunks (int32_t* count) const override;
    AAX_Result GetChunkIDFromIndex (int32_t index, AAX_CTypeID* chunkID) const override;
    AAX_Result GetChunkSize (AAX_CTypeID chunkID, uint32_t* size) const override;
    AAX_Result GetChunk (AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const override;
    AAX_Result SetChunk (AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) override;
    AAX_Result CompareActiveChunk (const AAX_SPlugInChunk* chunk, AAX_CBoolean* isEqual) const override;
    AAX_Result GetNumberOfChanges (int32_t* changes) const override;

    AAX_Result TimerWakeup() override;
    AAX_Result GetCurveData (AAX_CTypeID curveType, const float* values, uint32_t count,
                             float* outValues) const override;
    AAX_Result GetCustomData (AAX_CTypeID dataBlockID, uint32_t size, void* data,
                              uint32_t* sizeWritten) const override;
    AAX_Result SetCustomData (AAX_CTypeID dataBlockID, uint32_t size, const void* data) override;
    AAX_Result DoMIDITransfers() override;
    AAX_Result RenderAudio_Hybrid (AAX_SHybridRenderInfo* renderInfo) override;
    AAX_Result UpdateMIDINodes (AAX_CFieldIndex field, AAX_CMidiPacket& packet) override;
    AAX_Result UpdateControlMIDINodes (AAX_CTypeID nodeID, AAX_CMidiPacket& packet) override;
    AAX_Result GetCurveDataMeterIds (AAX_CTypeID curveType, uint32_t* xMeterID, uint32_t* yMeterID) const override;
    AAX_Result GetCurveDataDisplayRange (AAX_CTypeID curveType, float* xMin, float* xMax,
                                         float* yMin, float* yMax) const override;

    // The plug-in's hook: adds its parameters and packets. A result other
    // than 0 ends Initialize with it.
    virtual AAX_Result EffectInit();

    // Leaves the parameter of that ID out of the controls chunk.
    void FilterParameterIDOnSave (AAX_CParamID id);

    // The host's proxies; null outside Initialize .. Uninitialize.
    AAX_IController* Controller() { return mController; }
    const AAX_IController* Controller() const { return mController; }
    AAX_ITransport* Transport() { return mTransport; }
    const AAX_ITransport* Transport() const { return mTransport; }
    AAX_IAutomationDelegate* AutomationDelegate() { return mAutomationDelegate; }

protected:
    std::atomic<int32_t> mNumPlugInChanges { 0 }; // counted on whichever host thread updates
    mutable int32_t mChunkSize = 0;
    mutable AAX_CChunkDataParser mChunkParser;
    AAX_CPacketDispatcher mPacketDispatcher;
    AAX_CParameterManager mParameterManager;
    std::set<std::string> mFilteredParameters;

private:
    // Removes the parameters (which unregister through the automation
    // delegate), then deletes the proxies, and leaves no pointer to them.
    void TearDownHostConnection();

    // Fills the parser with every saved parameter's value.
    void BuildChunkData() const;

    AAX_IController* mController = nullptr;
    AAX_ITransport* mTransport = nullptr;
    AAX_IAutomationDelegate* mAutomationDelegate = nullptr;

    // Host threads may save, restore and compare at once; they share the parser.
    mutable std::mutex mChunkLock;
};
