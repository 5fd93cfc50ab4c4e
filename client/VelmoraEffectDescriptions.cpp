// Velmora's description for an AAX host: one effect with one processing
// component per pair of channel layouts the processor accepts.

#include "AAX_Init.h"
#include "VelmoraAAXIdentity.h"
#include "VelmoraAAXProcs.h"
#include "VelmoraProcessContext.h"
#include "VelmoraProcessorFactory.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace
{
// Pairs a JUCE channel set with the AAX stem format that describes the same layout.
struct ChannelLayout
{
    juce::AudioChannelSet channels;
    AAX_EStemFormat stemFormat;
};

// The layouts a component may have on each side.
const ChannelLayout candidateLayouts[] = {
    { juce::AudioChannelSet::mono(), AAX_eStemFormat_Mono },
    { juce::AudioChannelSet::stereo(), AAX_eStemFormat_Stereo },
};

// Keeps the first failure among the host's answers to a description.
class FirstFailure
{
public:
    // Only the first non-success result is kept; later failures are ignored and later successes
    // never clear it.
    void Add (AAX_Result result)
    {
        if (mResult == resultSuccess)
            mResult = result;
    }

    AAX_Result Result() const { return mResult; }

private:
    AAX_Result mResult = resultSuccess;
};

// Builds a layout with exactly one input bus and one output bus, and asks the processor whether it
// supports it.
bool Accepts (const juce::AudioProcessor& processor, const ChannelLayout& input, const ChannelLayout& output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input.channels);
    layout.outputBuses.add (output.channels);
    return processor.checkBusesLayoutSupported (layout);
}

AAX_Result DescribeComponent (AAX_IEffectDescriptor& effect, const ChannelLayout& input, const ChannelLayout& output)
{
    FirstFailure result;
    auto* component = effect.NewComponentDescriptor();

    // Each field registered here is a field of VelmoraProcessContext, which VelmoraProcess reads
    // on every block.
    result.Add (component->AddAudioIn (VelmoraContextFields::inputChannels));
    result.Add (component->AddAudioOut (VelmoraContextFields::outputChannels));
    result.Add (component->AddAudioBufferLength (VelmoraContextFields::bufferLength));
    result.Add (component->AddDataInPort (VelmoraContextFields::bypass, sizeof (int32_t), AAX_eDataInPortType_Latest));
    // Reserves room for one instance pointer; VelmoraProcess skips any context whose stored
    // pointer is still null.
    result.Add (component->AddPrivateData (VelmoraContextFields::instance, sizeof (VelmoraEffectParameters*), 0));

    auto* properties = component->NewPropertyMap();
    result.Add (properties->AddProperty (AAX_eProperty_ManufacturerID, int32_t (VelmoraAAX::manufacturerID)));
    result.Add (properties->AddProperty (AAX_eProperty_ProductID, int32_t (VelmoraAAX::productID)));
    // The ID encodes the channel counts. For example, mono in and stereo out gives 'Vl12', so each
    // component gets its own ID.
    result.Add (properties->AddProperty (AAX_eProperty_PlugInID_Native,
                                         int32_t (VelmoraAAX::plugInIDFor (input.channels.size(), output.channels.size()))));
    result.Add (properties->AddProperty (AAX_eProperty_InputStemFormat, input.stemFormat));
    result.Add (properties->AddProperty (AAX_eProperty_OutputStemFormat, output.stemFormat));
    result.Add (properties->AddProperty (AAX_eProperty_CanBypass, 1));

    // The process procedure is registered with the property map built above, so those properties
    // are added first.
    result.Add (component->AddProcessProc_Native (VelmoraProcess, properties, nullptr, nullptr, nullptr));
    result.Add (effect.AddComponent (component));
    return result.Result();
}

void AddProc (FirstFailure& result, AAX_IEffectDescriptor& effect, AAX_CCreateObjectProc proc, AAX_CProcPtrID id)
{
    // Each factory is cast to void* for AddProcPtr and keyed by its proc ID.
    result.Add (effect.AddProcPtr (reinterpret_cast<void*> (proc), id));
}
} // namespace

AAX_Result GetEffectDescriptions (AAX_ICollection* collection)
{
    if (collection == nullptr)
        return resultNullObject;

    // Only asked which layouts it accepts, then deleted.
    const auto processor = CreateVelmoraProcessor();
    if (processor == nullptr)
        return resultNullObject;

    FirstFailure result;
    auto* effect = collection->NewDescriptor();

    int components = 0;
    // Tries all four input/output pairs. If the processor accepts every one, four components are
    // described: 'Vl11', 'Vl12', 'Vl21' and 'Vl22'.
    for (const auto& input : candidateLayouts)
        for (const auto& output : candidateLayouts)
            if (Accepts (*processor, input, output))
            {
                // A failing component is recorded, but the loop still describes the rest.
                result.Add (DescribeComponent (*effect, input, output));
                ++components;
            }

    // With no accepted layout, the function returns before naming the effect or adding it to the
    // collection.
    if (components == 0)
        return resultUnsupported;

    result.Add (effect->AddName (VelmoraAAX::name));
    result.Add (effect->AddCategory (VelmoraAAX::category));
    AddProc (result, *effect, VelmoraCreateEffectGUI, AAX_ProcPtrID_CreateEffectGUI);
    AddProc (result, *effect, VelmoraCreateEffectParameters, AAX_ProcPtrID_CreateEffectParameters);

    // The effect is added only after its components, name, category and procedures are set.
    result.Add (collection->AddEffect (VelmoraAAX::effectID, effect));
    result.Add (collection->SetManufacturerName (VelmoraAAX::manufacturerName));
    result.Add (collection->AddPackageName (VelmoraAAX::name));
    result.Add (collection->SetPackageVersion (VelmoraAAX::packageVersion));

    // Returns the first failure across all components and collection calls, or resultSuccess when
    // every call succeeded.
    return result.Result();
}
