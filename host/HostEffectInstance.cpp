/*
 * Runs one effect instance the way a host would. The constructor picks the component whose
 * processing procedure matches the requested stem formats. It then creates and initialises the
 * parameters object and builds the context array that the procedure reads. Each Process call
 * generates coefficients and copies posted packets into the data-in ports. It then points the
 * audio fields at the caller's buffers and calls the procedure for this one instance. After
 * Release, Process does nothing.
 */
#include "HostEffectInstance.h"

#include "AAX_IParameter.h"
#include "AAX_Properties.h"
#include "HostString.h"
#include "PluginObject.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace
{
int ChannelsOf (AAX_EStemFormat stemFormat)
{
    // Mono is 1 and stereo 2; any other format counts as 0 channels, which leaves the channel
    // arrays empty.
    return stemFormat == AAX_eStemFormat_Mono ? 1 : stemFormat == AAX_eStemFormat_Stereo ? 2 : 0;
}

// The component whose processing procedure has the layouts asked for.
const HostComponentDescriptor* FindComponent (const HostEffectDescriptor& effect, AAX_EStemFormat input,
                                              AAX_EStemFormat output)
{
    for (const auto& component : effect.Components())
    {
        AAX_EStemFormat in = AAX_eStemFormat_None, out = AAX_eStemFormat_None;
        // The first component in registration order whose formats match is used.
        if (HostEffectInstance::StemFormatsOf (*component, in, out) && in == input && out == output)
            return component.Get();
    }

    return nullptr;
}

std::vector<uint64_t> Block (uint32_t size)
{
    // Rounds the byte size up to whole 8-byte words and adds one more word, all zeroed. For
    // example, 20 bytes gives 3 + 1 = 4 words, 32 bytes in all.
    return std::vector<uint64_t> ((size + 7) / 8 + 1, 0);
}
} // namespace

bool HostEffectInstance::StemFormatsOf (const HostComponentDescriptor& component, AAX_EStemFormat& input,
                                       AAX_EStemFormat& output)
{
    for (const auto& proc : component.ProcessProcs())
    {
        // Procedures without a property map are skipped. The first one giving both formats
        // decides, and the outputs stay untouched when none does.
        if (! proc.properties)
            continue;

        const auto& properties = proc.properties->Properties();
        const auto in = properties.find (AAX_eProperty_InputStemFormat);
        const auto out = properties.find (AAX_eProperty_OutputStemFormat);
        if (in != properties.end() && out != properties.end())
        {
            input = AAX_EStemFormat (in->second);
            output = AAX_EStemFormat (out->second);
            return true;
        }
    }

    return false;
}

HostEffectInstance::HostEffectInstance (const HostEffectDescriptor& effect, const HostInstanceSettings& settings)
    : mServices (MakeHostObject<HostInstanceServices> (settings))
{
    const auto& context = settings.context;
    const auto* component = FindComponent (effect, context.inputStemFormat, context.outputStemFormat);
    if (component == nullptr || component->ProcessProcs().empty())
        throw std::runtime_error ("the plug-in has no component for " + std::to_string (ChannelsOf (context.inputStemFormat))
                                  + " input and " + std::to_string (ChannelsOf (context.outputStemFormat))
                                  + " output channels");

    void* parameters = CreatePluginObject (effect, AAX_ProcPtrID_CreateEffectParameters, IID_IAAXEffectParametersV3,
                                           "effect-parameters");
    mParameters = static_cast<AAX_IACFEffectParameters*> (static_cast<AAX_IACFEffectParameters_V3*> (parameters));
    // Hooked up before Initialize, so requests the instance makes during initialisation are
    // answered.
    mServices->AutomationDelegate().AnswerRequestsOf (mParameters);

    mProcess = component->ProcessProcs().front().process;
    // The channel arrays are sized once here, before LayOutContext stores their data pointers;
    // resizing them later would leave those pointers dangling.
    mInputChannels.assign (size_t (ChannelsOf (context.inputStemFormat)), nullptr);
    mOutputChannels.assign (size_t (ChannelsOf (context.outputStemFormat)), nullptr);

    mInitializeResult = mParameters->Initialize (mServices.Get());
    // Laid out only after the parameters object exists and is initialised, because private-data
    // fields are reset through it.
    LayOutContext (*component);
}

HostEffectInstance::~HostEffectInstance()
{
    Release();
}

AAX_Result HostEffectInstance::Release()
{
    if (mParameters == nullptr)
        return resultSuccess;

    const auto result = mParameters->Uninitialize();
    mServices->AutomationDelegate().AnswerRequestsOf (nullptr);
    std::exchange (mParameters, nullptr)->Release();
    return result;
}

void HostEffectInstance::LayOutContext (const HostComponentDescriptor& component)
{
    AAX_CFieldIndex lastField = 0;
    for (const auto& field : component.Fields())
        lastField = std::max (lastField, field.index);
    // One slot per index up to the highest field. For example, fields at 0, 2 and 5 give six
    // slots, with 1, 3 and 4 left null.
    mContext.assign (size_t (lastField) + 1, nullptr);

    using Kind = HostComponentDescriptor::FieldKind;
    for (const auto& field : component.Fields())
    {
        auto& slot = mContext[size_t (field.index)];
        mFieldSizes[field.index] = field.size;

        switch (field.kind)
        {
            case Kind::audioIn: slot = mInputChannels.data(); break;
            case Kind::audioOut: slot = mOutputChannels.data(); break;
            case Kind::bufferLength: slot = &mBufferLength; break;
            // Each data-in port gets its own zeroed block, which DeliverPackets later fills from
            // the controller.
            case Kind::dataInPort: slot = (mPorts[field.index] = Block (field.size)).data(); break;
            case Kind::privateData:
            {
                auto& data = mPrivateData[field.index] = Block (field.size);
                slot = data.data();
                mParameters->ResetFieldData (field.index, slot, field.size);
                break;
            }
            case Kind::other: break;
        }
    }
}

void HostEffectInstance::DeliverPackets()
{
    // Coefficients are generated before packets are copied, so packets posted while generating
    // them reach the ports in this same block.
    mParameters->GenerateCoefficients();

    for (auto& [port, data] : mPorts)
    {
        // At most the field's declared size is copied, which its block can hold; a port never
        // posted to keeps its previous contents.
        mServices->Controller().CopyLatestPacket (port, data.data(), mFieldSizes.at (port));
    }
}

void HostEffectInstance::Process (const float* const* inputs, float* const* outputs, int32_t numSamples)
{
    if (mParameters == nullptr)
        return;

    DeliverPackets();

    for (size_t channel = 0; channel < mInputChannels.size(); ++channel)
        mInputChannels[channel] = const_cast<float*> (inputs[channel]);
    for (size_t channel = 0; channel < mOutputChannels.size(); ++channel)
        mOutputChannels[channel] = outputs[channel];
    mBufferLength = numSamples;

    void* const context = mContext.data();
    // The procedure takes an array of instance contexts; here the array holds only this one.
    mProcess (&context, 1);
}

AAX_Result HostEffectInstance::Automate (const char* parameterID, double normalizedValue)
{
    return mParameters->UpdateParameterNormalizedValue (parameterID, normalizedValue, AAX_eUpdateSource_Parameter);
}

AAX_Result HostEffectInstance::SetBypass (bool bypassed)
{
    return Automate (cDefaultMasterBypassID, bypassed ? 1.0 : 0.0);
}

std::vector<std::string> HostEffectInstance::ParameterIDs() const
{
    std::vector<std::string> ids;
    int32_t count = 0;
    mParameters->GetNumberOfParameters (&count);

    for (int32_t index = 0; index < count; ++index)
    {
        HostString id;
        // IDs whose lookup fails are skipped, so the list can be shorter than the reported count.
        if (mParameters->GetParameterIDFromIndex (index, &id) == resultSuccess)
            ids.push_back (id.Text());
    }

    return ids;
}

double HostEffectInstance::NormalizedValue (const char* parameterID) const
{
    // -1.0 lies outside the normalised range, so it shows the instance gave no value.
    double value = -1.0;
    mParameters->GetParameterNormalizedValue (parameterID, &value);
    return value;
}

AAX_Result HostEffectInstance::SaveChunk (AAX_CTypeID chunkID, HostChunk& chunk) const
{
    uint32_t size = 0;
    // The size is asked for first, and a failure returns before the chunk is touched.
    if (const auto result = mParameters->GetChunkSize (chunkID, &size); result != resultSuccess)
        return result;

    chunk = HostChunk (size);
    chunk.Record()->chunkID = chunkID;
    return mParameters->GetChunk (chunkID, chunk.Record());
}

AAX_Result HostEffectInstance::RestoreChunk (const HostChunk& chunk)
{
    return mParameters->SetChunk (chunk.Record()->chunkID, chunk.Record());
}

bool HostEffectInstance::MatchesChunk (const HostChunk& chunk) const
{
    AAX_CBoolean equal = 0;
    // False both when the comparison fails and when the chunk differs.
    return mParameters->CompareActiveChunk (chunk.Record(), &equal) == resultSuccess && equal != 0;
}
