/*
 * Connects one JUCE audio processor to the AAX effect-parameters interface. EffectInit prepares
 * the processor for the host's stem formats and sample rate, then registers the master bypass and
 * one float AAX parameter for each processor parameter. Two lookups link them: parameterIDs, read
 * by processor index for the processor's notifications, and parametersByID, read by ID for host
 * queries. Host values reach the processor through ApplyHostValue, and processor changes reach the
 * host through the listener callbacks; a thread-local flag keeps a host value from coming back as
 * a request. Process renders the host's buffers in place, in pieces, under the processor's
 * callback lock.
 */
#include "VelmoraEffectParameters.h"

#include "AAX_CBinaryDisplayDelegate.h"
#include "AAX_CBinaryTaperDelegate.h"
#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_CPacketHandler.h"
#include "AAX_CParameter.h"
#include "AAX_CString.h"
#include "AAX_IController.h"
#include "VelmoraProcessorFactory.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr int maxNameLength = 255;
constexpr int shortNameLength = 8; // for hosts' narrow displays
constexpr int maxChannels = 2;
// JUCE's default getNumSteps for a continuous parameter is far above this, so such parameters are
// marked continuous. A choice parameter with 5 steps is marked discrete.
constexpr int continuousStepCount = 1000; // more steps than this read as continuous

// Set while a value the host decided on is handed to the processor, so that
// the processor's notification of it is not sent back as a new request.
thread_local bool applyingHostValue = false;

// Only mono and stereo have a channel set here. Any other output format gives a disabled set with
// zero channels, which PrepareProcessor refuses as resultUnsupported.
juce::AudioChannelSet ChannelSetOf (AAX_EStemFormat stemFormat)
{
    switch (stemFormat)
    {
        case AAX_eStemFormat_Mono: return juce::AudioChannelSet::mono();
        case AAX_eStemFormat_Stereo: return juce::AudioChannelSet::stereo();
        default: return juce::AudioChannelSet::disabled();
    }
}

void SetText (AAX_IString& out, const juce::String& text)
{
    out.Set (text.toRawUTF8());
}

// The processor's parameter answers for its ID; the base answers for the rest.
template <typename Out, typename Answer, typename BaseAnswer>
AAX_Result AnswerFrom (const juce::AudioProcessorParameter* parameter, Out* out, Answer answer, BaseAnswer baseAnswer)
{
    // A null parameter means the ID is the bypass or unknown to the processor, so the base
    // answers, with its own handling of a null output. The output pointer is checked only for the
    // processor's parameters.
    if (parameter == nullptr)
        return baseAnswer();
    if (out == nullptr)
        return resultBadArgument;

    return answer (*parameter, *out);
}
} // namespace

// If the base reports 1 chunk here, the state chunk takes index 1 and GetNumberOfChunks later
// reports 2.
VelmoraEffectParameters::VelmoraEffectParameters()
    : processor (CreateVelmoraProcessor())
{
    // The processor's chunk comes after the base's.
    AAX_CEffectParameters::GetNumberOfChunks (&stateChunkIndex);
}

VelmoraEffectParameters::~VelmoraEffectParameters()
{
    // The processor member is destroyed after this body, so the listener is removed first.
    // Otherwise the processor would keep a pointer to this object while it is torn down.
    StopListening();
}

//==============================================================================
AAX_Result VelmoraEffectParameters::EffectInit()
{
    // On failure, no parameter is added and the listener is not attached.
    if (const auto result = PrepareProcessor(); result != resultSuccess)
        return result;

    AddBypassParameter();
    AddParameters();

    // The flag stops the listener from being added twice when EffectInit runs again without an
    // Uninitialize in between.
    if (! listening)
    {
        processor->addListener (this);
        listening = true;
    }

    return resultSuccess;
}

AAX_Result VelmoraEffectParameters::Uninitialize()
{
    // Listening stops before the processor is released, so changes made while it releases reach no
    // host. Clearing both lookups sends later queries for the old IDs to the base.
    StopListening();
    processor->releaseResources();
    numChannels = 0;
    parameterIDs.clear();
    parametersByID.clear();
    return AAX_CEffectParameters::Uninitialize();
}

void VelmoraEffectParameters::StopListening()
{
    if (listening)
        processor->removeListener (this);
    listening = false;
}

AAX_Result VelmoraEffectParameters::PrepareProcessor()
{
    auto* controller = Controller();
    if (controller == nullptr)
        return resultNullObject;

    AAX_EStemFormat inputFormat = AAX_eStemFormat_None;
    AAX_EStemFormat outputFormat = AAX_eStemFormat_None;
    float sampleRate = 0.0f;

    // All three queries run before any result is checked, and the first failure, in this order, is
    // returned.
    for (const auto result : { controller->GetInputStemFormat (&inputFormat), controller->GetOutputStemFormat (&outputFormat),
                               controller->GetSampleRate (&sampleRate) })
        if (result != resultSuccess)
            return result;

    // Rejects NaN, infinities and rates below 1 Hz, such as a 0 the host reports as success.
    if (! std::isfinite (sampleRate) || sampleRate < 1.0f)
        return resultBadArgument;

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (ChannelSetOf (inputFormat));
    layout.outputBuses.add (ChannelSetOf (outputFormat));

    const auto outputChannels = layout.getMainOutputChannels();
    // For example, stereo in and stereo out gives 2 channels and passes if the processor accepts
    // the layout. The cap of maxChannels also bounds the piece array in Process.
    if (outputChannels < 1 || outputChannels > maxChannels || ! processor->setBusesLayout (layout))
        return resultUnsupported;

    // Set only once the layout is accepted; until then Process returns at its channel check and
    // renders nothing.
    numChannels = outputChannels;
    processor->setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    processor->prepareToPlay (sampleRate, maximumBlockSize);
    // Read after prepareToPlay, so the host gets the latency the processor has once prepared.
    controller->SetSignalLatency (processor->getLatencySamples());
    return resultSuccess;
}

void VelmoraEffectParameters::AddBypassParameter()
{
    auto* bypass = new AAX_CParameter<bool> (cDefaultMasterBypassID, AAX_CString ("Master Bypass"), false,
                                             AAX_CBinaryTaperDelegate<bool>(),
                                             AAX_CBinaryDisplayDelegate<bool> ("bypass", "on"), true);
    bypass->SetNumberOfSteps (2);
    bypass->SetType (discreteParameter);
    AddOwnedParameter (bypass);

    // The dispatcher keeps its packets across a new initialisation.
    if (! bypassPacketRegistered)
    {
        // The handler sends the bypass parameter's value to the context's bypass field, which
        // Process tests as nonzero.
        const AAX_CPacketHandler<AAX_CPacketDispatcher> handler (&mPacketDispatcher,
                                                                 &AAX_CPacketDispatcher::GenerateSingleValuePacket);
        mPacketDispatcher.RegisterPacket (cDefaultMasterBypassID, VelmoraContextFields::bypass, &handler);
        bypassPacketRegistered = true;
    }
}

void VelmoraEffectParameters::AddParameters()
{
    // Clearing first keeps a second initialisation from appending to the lookups. parameterIDs is
    // filled in getParameters order and read by the processor's parameter index.
    parameterIDs.clear();
    parametersByID.clear();

    for (auto* parameter : processor->getParameters())
    {
        const auto* withID = dynamic_cast<const juce::AudioProcessorParameterWithID*> (parameter);
        // A parameter without a string ID uses its index as text, for example "3".
        const auto id = withID != nullptr ? withID->paramID : juce::String (parameter->getParameterIndex());

        // The host range is 0 to 1, the processor's normalised range, so values pass between them
        // unconverted. Text queries for these IDs are answered by the processor, not by this
        // display delegate.
        auto* hostParameter = new AAX_CParameter<float> (id.toRawUTF8(), AAX_CString (parameter->getName (maxNameLength).toRawUTF8()),
                                                         parameter->getDefaultValue(),
                                                         AAX_CLinearTaperDelegate<float, 0> (0.0f, 1.0f),
                                                         AAX_CNumberDisplayDelegate<float, 3u, 0u>(),
                                                         parameter->isAutomatable());
        hostParameter->AddShortenedName (AAX_CString (parameter->getName (shortNameLength).toRawUTF8()));

        const auto steps = parameter->getNumSteps();
        // A negative step count becomes 0.
        hostParameter->SetNumberOfSteps (uint32_t (std::max (steps, 0)));
        hostParameter->SetType (steps > continuousStepCount ? continuousParameter : discreteParameter);
        hostParameter->SetOrientation (0);

        // Starts from the processor's value, before the host hears of the parameter.
        hostParameter->UpdateNormalizedValue (parameter->getValue());

        // Copied before AddOwnedParameter, which may delete hostParameter. The key is the
        // identifier the host will pass back.
        const std::string hostID = hostParameter->Identifier();
        parameterIDs.push_back (hostID);
        // Every ID enters parameterIDs, duplicates included, so positions keep matching processor
        // indices. Only an accepted parameter enters parametersByID.
        if (AddOwnedParameter (hostParameter))
            parametersByID.emplace (hostID, parameter);
    }
}

bool VelmoraEffectParameters::AddOwnedParameter (AAX_IParameter* parameter)
{
    mParameterManager.AddParameter (parameter);
    // The manager's parameter for the ID is a different object when the ID was taken already.
    // After a false return, the caller must not touch the parameter.
    if (mParameterManager.GetParameterByID (parameter->Identifier()) == parameter)
        return true;

    delete parameter; // an ID that is taken already
    return false;
}

//==============================================================================
juce::AudioProcessorParameter* VelmoraEffectParameters::ProcessorParameter (AAX_CParamID id) const
{
    if (id == nullptr)
        return nullptr;

    // The transparent comparator looks the ID up as a string_view, with no std::string built for
    // each query.
    const auto found = parametersByID.find (std::string_view (id));
    return found != parametersByID.end() ? found->second : nullptr;
}

AAX_CParamID VelmoraEffectParameters::ParameterIDAt (int index) const
{
    // An index such as -1, or one equal to the count, gives null, and the listener callbacks then
    // do nothing. The pointer stays valid until the lookups are cleared.
    return juce::isPositiveAndBelow (index, int (parameterIDs.size())) ? parameterIDs[size_t (index)].c_str() : nullptr;
}

void VelmoraEffectParameters::ApplyHostValue (juce::AudioProcessorParameter& parameter, double normalizedValue)
{
    if (! std::isfinite (normalizedValue))
        return;

    // Out-of-range values are clamped, so 1.2 becomes 1.0. The comparison is in float, so a host
    // value repeated as a double matches and sends nothing again.
    const auto value = static_cast<float> (juce::jlimit (0.0, 1.0, normalizedValue));
    if (value == parameter.getValue())
        return;

    // The flag is thread-local and restored on leaving, so only the notifications that setValue
    // and the listener call send on this thread are suppressed.
    const juce::ScopedValueSetter<bool> hostValue (applyingHostValue, true);
    parameter.setValue (value);
    parameter.sendValueChangedMessageToListeners (value);
}

AAX_Result VelmoraEffectParameters::GetParameterName (AAX_CParamID id, AAX_IString* name) const
{
    return AnswerFrom (
        ProcessorParameter (id), name,
        [] (const juce::AudioProcessorParameter& parameter, AAX_IString& out) {
            SetText (out, parameter.getName (maxNameLength));
            return resultSuccess;
        },
        [&] { return AAX_CEffectParameters::GetParameterName (id, name); });
}

AAX_Result VelmoraEffectParameters::GetParameterNameOfLength (AAX_CParamID id, AAX_IString* name, int32_t length) const
{
    return AnswerFrom (
        ProcessorParameter (id), name,
        [length] (const juce::AudioProcessorParameter& parameter, AAX_IString& out) {
            // A negative length is passed as 0.
            SetText (out, parameter.getName (std::max (length, 0)));
            return resultSuccess;
        },
        [&] { return AAX_CEffectParameters::GetParameterNameOfLength (id, name, length); });
}

AAX_Result VelmoraEffectParameters::GetParameterValueFromString (AAX_CParamID id, double* value,
                                                                 const AAX_IString& text) const
{
    // Text that is not a number, or a number outside the parameter's range,
    // is refused as the base refuses it.
    return AnswerFrom (
        ProcessorParameter (id), value,
        [&text] (const juce::AudioProcessorParameter& parameter, double& out) {
            const AAX_CString copy (text);
            double number = 0.0;
            // The text is parsed here only to check that it is a finite number; the processor
            // parses the same text again below.
            if (! copy.ToNumber (&number) || ! std::isfinite (number))
                return resultBadArgument;

            if (const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (&parameter))
            {
                // The value is the float the text names: the text a range end
                // shows, such as 0.1000000 for 0.1f, names that end exactly.
                constexpr double largest = std::numeric_limits<float>::max();
                // Clamping before the cast keeps it in float range: 1e300 becomes the largest
                // float and then fails the range check.
                const auto asFloat = static_cast<float> (std::clamp (number, -largest, largest));
                const auto& range = ranged->getNormalisableRange();
                // The check is in the parameter's own units. For a range of 0.1 to 10, "0.05" is
                // refused and "10" is accepted.
                if (asFloat < range.start || asFloat > range.end)
                    return resultBadArgument;
            }

            out = parameter.getValueForText (juce::String::fromUTF8 (copy.Get()));
            return resultSuccess;
        },
        [&] { return AAX_CEffectParameters::GetParameterValueFromString (id, value, text); });
}

AAX_Result VelmoraEffectParameters::GetParameterStringFromValue (AAX_CParamID id, double value, AAX_IString* text,
                                                                 int32_t maxLength) const
{
    return AnswerFrom (
        ProcessorParameter (id), text,
        [value, maxLength] (const juce::AudioProcessorParameter& parameter, AAX_IString& out) {
            // The negated form also refuses NaN, since every comparison with NaN is false. 1.5 is
            // refused.
            if (! (value >= 0.0 && value <= 1.0))
                return resultBadArgument;

            SetText (out, parameter.getText (static_cast<float> (value), maxLength));
            return resultSuccess;
        },
        [&] { return AAX_CEffectParameters::GetParameterStringFromValue (id, value, text, maxLength); });
}

AAX_Result VelmoraEffectParameters::GetParameterValueString (AAX_CParamID id, AAX_IString* text, int32_t maxLength) const
{
    return AnswerFrom (
        ProcessorParameter (id), text,
        [maxLength] (const juce::AudioProcessorParameter& parameter, AAX_IString& out) {
            SetText (out, parameter.getText (parameter.getValue(), maxLength));
            return resultSuccess;
        },
        [&] { return AAX_CEffectParameters::GetParameterValueString (id, text, maxLength); });
}

AAX_Result VelmoraEffectParameters::GetParameterNormalizedValue (AAX_CParamID id, double* value) const
{
    return AnswerFrom (
        ProcessorParameter (id), value,
        [] (const juce::AudioProcessorParameter& parameter, double& out) {
            out = parameter.getValue();
            return resultSuccess;
        },
        [&] { return AAX_CEffectParameters::GetParameterNormalizedValue (id, value); });
}

AAX_Result VelmoraEffectParameters::SetParameterNormalizedValue (AAX_CParamID id, double value)
{
    // The processor follows at once; the host is asked to record the change.
    if (auto* parameter = ProcessorParameter (id))
        ApplyHostValue (*parameter, value);

    // When the host later echoes the same value through UpdateParameterNormalizedValue,
    // ApplyHostValue finds it already set and returns early.
    return AAX_CEffectParameters::SetParameterNormalizedValue (id, value);
}

AAX_Result VelmoraEffectParameters::UpdateParameterNormalizedValue (AAX_CParamID id, double value,
                                                                    AAX_EUpdateSource source)
{
    // The base's result is returned even when the processor took the value.
    const auto result = AAX_CEffectParameters::UpdateParameterNormalizedValue (id, value, source);

    if (auto* parameter = ProcessorParameter (id))
        ApplyHostValue (*parameter, value);

    return result;
}

AAX_Result VelmoraEffectParameters::ResetFieldData (AAX_CFieldIndex field, void* data, uint32_t size) const
{
    // The context's private data tells the processing procedure whose context it is.
    if (field == VelmoraContextFields::instance && data != nullptr && size == sizeof (VelmoraEffectParameters*))
    {
        // The method is const, but the pointer written out is later used to call Process, which is
        // not.
        auto* self = const_cast<VelmoraEffectParameters*> (this);
        std::memcpy (data, &self, sizeof (self));
        return resultSuccess;
    }

    return AAX_CEffectParameters::ResetFieldData (field, data, size);
}

//==============================================================================
AAX_Result VelmoraEffectParameters::GetNumberOfChunks (int32_t* count) const
{
    const auto result = AAX_CEffectParameters::GetNumberOfChunks (count);
    if (result == resultSuccess)
        *count = stateChunkIndex + 1;
    return result;
}

AAX_Result VelmoraEffectParameters::GetChunkIDFromIndex (int32_t index, AAX_CTypeID* chunkID) const
{
    // Every other index, in range or not, is answered by the base.
    if (index != stateChunkIndex)
        return AAX_CEffectParameters::GetChunkIDFromIndex (index, chunkID);
    if (chunkID == nullptr)
        return resultNullObject;

    *chunkID = VelmoraStateChunk::chunkID;
    return resultSuccess;
}

AAX_Result VelmoraEffectParameters::GetChunkSize (AAX_CTypeID chunkID, uint32_t* size) const
{
    if (chunkID != VelmoraStateChunk::chunkID)
        return AAX_CEffectParameters::GetChunkSize (chunkID, size);

    // stateChunk is mutable so that these const host queries can hand it the processor's state;
    // GetChunk answers from the same object.
    return stateChunk.Prepare (*processor, size);
}

AAX_Result VelmoraEffectParameters::GetChunk (AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const
{
    if (chunkID != VelmoraStateChunk::chunkID)
        return AAX_CEffectParameters::GetChunk (chunkID, chunk);

    return stateChunk.Fetch (chunk);
}

AAX_Result VelmoraEffectParameters::SetChunk (AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk)
{
    if (chunkID != VelmoraStateChunk::chunkID)
        return AAX_CEffectParameters::SetChunk (chunkID, chunk);

    // The state is restored directly into the processor.
    return VelmoraStateChunk::Restore (*processor, chunk);
}

//==============================================================================
void VelmoraEffectParameters::Process (const VelmoraProcessContext& context) noexcept
{
    const int channels = numChannels;
    const int numSamples = context.bufferLength != nullptr ? *context.bufferLength : 0;
    // A null buffer length, zero samples or missing channel arrays leave the outputs untouched.
    if (channels < 1 || numSamples <= 0 || context.inputChannels == nullptr || context.outputChannels == nullptr)
        return;

    // A single null output skips the whole block.
    for (int channel = 0; channel < channels; ++channel)
        if (context.outputChannels[channel] == nullptr)
            return;

    const juce::ScopedNoDenormals noDenormals;

    // The processor works in place in the host's outputs.
    for (int channel = 0; channel < channels; ++channel)
    {
        const float* input = context.inputChannels[channel];
        float* output = context.outputChannels[channel];
        // A missing input channel renders from silence. When the host gives the same buffer for
        // input and output, no copy is needed.
        if (input == nullptr)
            std::fill (output, output + numSamples, 0.0f);
        else if (input != output)
            std::copy (input, input + numSamples, output);
    }

    const bool bypassed = context.bypass != nullptr && *context.bypass != 0;
    // The lock is held for the whole host block, so processor code that takes the same lock waits
    // until every piece is done.
    const juce::ScopedLock callbackLock (processor->getCallbackLock());

    // For example, 10000 samples run as pieces of 4096, 4096 and 1808.
    for (int start = 0; start < numSamples; start += maximumBlockSize)
    {
        // A fixed array of maxChannels pointers, so building each piece allocates nothing.
        float* piece[maxChannels] = {};
        for (int channel = 0; channel < channels; ++channel)
            piece[channel] = context.outputChannels[channel] + start;

        juce::AudioBuffer<float> buffer (piece, channels, std::min (maximumBlockSize, numSamples - start));

        // A suspended processor gives silence in place of the copied input.
        if (processor->isSuspended())
            buffer.clear();
        else if (bypassed)
            processor->processBlockBypassed (buffer, midiMessages);
        else
            processor->processBlock (buffer, midiMessages);

        // Cleared after each piece, so MIDI the processor leaves in the buffer does not feed the
        // next piece.
        midiMessages.clear();
    }
}

//==============================================================================
void VelmoraEffectParameters::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue)
{
    // This is the processor echoing a value ApplyHostValue is setting, which the host has already
    // decided on.
    if (applyingHostValue)
        return;

    if (const auto id = ParameterIDAt (index))
        AAX_CEffectParameters::SetParameterNormalizedValue (id, newValue);
}

void VelmoraEffectParameters::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details)
{
    if (details.latencyChanged)
        if (auto* controller = Controller())
            controller->SetSignalLatency (processor->getLatencySamples());
}

void VelmoraEffectParameters::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    if (const auto id = ParameterIDAt (index))
        TouchParameter (id);
}

void VelmoraEffectParameters::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    if (const auto id = ParameterIDAt (index))
        ReleaseParameter (id);
}
