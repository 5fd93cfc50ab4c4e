/*
 * Implements the effect parameters object the host talks to, on top of a parameter manager, a
 * packet dispatcher and host proxies for the controller, automation delegate and transport.
 * Initialize makes the proxies, wires the manager and dispatcher to them, calls the derived
 * EffectInit and then keeps the master bypass out of saved state; TearDownHostConnection undoes
 * this for Uninitialize, for a repeated Initialize and for the destructor. Host questions about a
 * parameter look it up by ID through small helpers that check the ID and the output pointer. One
 * controls chunk holds every saved parameter's value: GetChunkSize and GetChunk rebuild it under a
 * lock, while SetChunk and CompareActiveChunk load it and match entries to parameters by ID
 * through ChunkValue and SavedValue.
 */
#include "AAX_CEffectParameters.h"

#include "AAX_CString.h"
#include "AAX_IParameter.h"
#include "AAX_VAutomationDelegate.h"
#include "AAX_VController.h"
#include "AAX_VTransport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace
{
// The notification that carries the preview flag; it only has an effect when a parameter with the
// ID below exists.
constexpr AAX_CTypeID previewNotification = AAX_FourCharCode ("ASPv");
constexpr char previewParameterID[] = "PreviewID";
// Longest part of a shortened name that GetParameterNameOfLength looks at; anything past it is
// dropped before the text is split into lines.
constexpr uint32_t maxNameLength = 255;

// Writes `value` to an output the host handed over, if it handed one.
template <typename T>
void WriteIfGiven (T* output, T value)
{
    if (output != nullptr)
        *output = value;
}

// The lines of `text` between its newlines.
std::vector<std::string_view> LinesOf (std::string_view text)
{
    // There is always at least one piece: "" gives one empty line, and "a\nb\n" gives "a", "b" and
    // a trailing empty line.
    std::vector<std::string_view> lines;
    for (;;)
    {
        const auto newline = text.find ('\n');
        lines.push_back (text.substr (0, newline));
        if (newline == std::string_view::npos)
            return lines;
        text.remove_prefix (newline + 1);
    }
}

// Answers the host with what `read` gives of the parameter of that ID.
template <typename Out, typename Read>
AAX_Result ReadParameter (const AAX_CParameterManager& manager, AAX_CParamID id, Out* out, Read read)
{
    // An unknown ID is reported before a null output is, so a host asking about a missing
    // parameter gets resultUnknownParameterID either way.
    const auto* parameter = manager.GetParameterByID (id);
    if (parameter == nullptr)
        return resultUnknownParameterID;
    if (out == nullptr)
        return resultBadArgument;

    *out = read (*parameter);
    return resultSuccess;
}

// Makes the host's change to the parameter of that ID.
template <typename Change>
AAX_Result ChangeParameter (AAX_CParameterManager& manager, AAX_CParamID id, Change change)
{
    auto* parameter = manager.GetParameterByID (id);
    if (parameter == nullptr)
        return resultUnknownParameterID;

    change (*parameter);
    return resultSuccess;
}

// Calls `visit` with each of the first `count` parameters that is not
// filtered on save, in index order, until it answers false; false then.
template <typename Manager, typename Visit>
bool VisitSavedParameters (Manager& manager, int32_t count, const std::set<std::string>& filtered, Visit visit)
{
    // The count comes from the caller; an index with no parameter is skipped rather than ending
    // the walk.
    for (int32_t index = 0; index < count; ++index)
    {
        auto* parameter = manager.GetParameter (index);
        // An ID in the filtered set is skipped without calling visit.
        if (parameter != nullptr && filtered.count (parameter->Identifier()) == 0 && ! visit (*parameter))
            return false;
    }
    return true;
}

// A parameter's value as the controls chunk sees it: the first of the typed
// getters that answers decides how it is saved, restored and compared.
struct ChunkValue
{
    enum class Kind
    {
        none,
        asFloat,
        asInt32,
        asBool,
        asDouble,
        asString
    };

    Kind kind = Kind::none;
    float floatValue = 0.0f;
    int32_t intValue = 0;
    bool boolValue = false;
    double doubleValue = 0.0;
    AAX_CString stringValue;

    // Order decides the kind: a parameter whose float getter answers is treated as a float even if
    // its int32 or bool getter would also answer.
    static ChunkValue Of (const AAX_IParameter& parameter)
    {
        ChunkValue value;
        if (parameter.GetValueAsFloat (&value.floatValue))
            value.kind = Kind::asFloat;
        else if (parameter.GetValueAsInt32 (&value.intValue))
            value.kind = Kind::asInt32;
        else if (parameter.GetValueAsBool (&value.boolValue))
            value.kind = Kind::asBool;
        else if (parameter.GetValueAsDouble (&value.doubleValue))
            value.kind = Kind::asDouble;
        else if (parameter.GetValueAsString (&value.stringValue))
            value.kind = Kind::asString;
        return value;
    }
};

// A normalised value moved by `delta` and kept within 0..1; nothing for a
// delta that is not finite, which would leave no value or only an end.
std::optional<double> MovedBy (double value, double delta)
{
    if (! std::isfinite (delta))
        return std::nullopt;
    // A result past either end is clamped: 0.9 moved by 0.3 gives 1.0, and 0.2 moved by -0.5 gives
    // 0.0.
    return std::max (std::min (value + delta, 1.0), 0.0);
}

// A parameter's entry in a loaded chunk, read as the chunk holds a value of
// the parameter's kind: floats and doubles as "d_", int32 and bool values as
// "l_", texts as "r_".
struct SavedValue
{
    enum class Found
    {
        nothing,     // no entry of the parameter's name
        otherType,   // an entry of its name, of a type its kind is never saved as
        value
    };

    explicit SavedValue (ChunkValue::Kind kindToUse) : kind (kindToUse) {}

    // Only the entry type that the kind is saved as is looked up, so a float parameter reads a
    // double entry; when that lookup fails, FindName tells a missing name from a name saved under
    // another type.
    Found ReadFrom (AAX_CChunkDataParser& parser, const char* id)
    {
        bool read = false;
        switch (kind)
        {
            case ChunkValue::Kind::asFloat:
            case ChunkValue::Kind::asDouble: read = parser.FindDouble (id, &real); break;
            case ChunkValue::Kind::asInt32:
            case ChunkValue::Kind::asBool: read = parser.FindInt32 (id, &integer); break;
            case ChunkValue::Kind::asString: read = parser.FindString (id, &text); break;
            case ChunkValue::Kind::none: return Found::nothing;
        }

        if (read)
            return Found::value;
        // A result of zero or more from FindName counts as an entry of that name existing.
        return parser.FindName (AAX_CString (id)) >= 0 ? Found::otherType : Found::nothing;
    }

    // A value that does not fit the parameter (not finite, or no float)
    // must never reach it.
    bool FitsParameter() const
    {
        switch (kind)
        {
            // A float parameter gets the double narrowed to float, so a finite double beyond float
            // range, such as 1e300, becomes infinite and is refused.
            case ChunkValue::Kind::asFloat: return std::isfinite (static_cast<float> (real));
            case ChunkValue::Kind::asDouble: return std::isfinite (real);
            default: return true;
        }
    }

    void ApplyTo (AAX_IParameter& parameter) const
    {
        switch (kind)
        {
            case ChunkValue::Kind::asFloat: parameter.SetValueWithFloat (static_cast<float> (real)); break;
            case ChunkValue::Kind::asInt32: parameter.SetValueWithInt32 (integer); break;
            // Any nonzero saved int32 restores true.
            case ChunkValue::Kind::asBool: parameter.SetValueWithBool (integer != 0); break;
            case ChunkValue::Kind::asDouble: parameter.SetValueWithDouble (real); break;
            case ChunkValue::Kind::asString: parameter.SetValueWithString (text); break;
            case ChunkValue::Kind::none: break;
        }
    }

    // Floating values compare at float precision.
    bool Matches (const ChunkValue& live) const
    {
        switch (kind)
        {
            // A float saved as a double narrows back to exactly the same float, so an unchanged
            // float parameter compares equal.
            case ChunkValue::Kind::asFloat: return live.floatValue == static_cast<float> (real);
            case ChunkValue::Kind::asInt32: return live.intValue == integer;
            case ChunkValue::Kind::asBool: return live.boolValue == (integer != 0);
            // Both doubles are narrowed to float, so values that differ only beyond float
            // precision count as equal.
            case ChunkValue::Kind::asDouble: return static_cast<float> (live.doubleValue) == static_cast<float> (real);
            case ChunkValue::Kind::asString: return live.stringValue == text;
            case ChunkValue::Kind::none: break;
        }
        // The none kind compares as equal.
        return true;
    }

    const ChunkValue::Kind kind;
    double real = 0.0;
    int32_t integer = 0;
    AAX_CString text;
};
} // namespace

AAX_CEffectParameters::AAX_CEffectParameters() = default;

AAX_CEffectParameters::~AAX_CEffectParameters()
{
    // A host may release the object without uninitialising it first.
    TearDownHostConnection();
}

int32_t AAX_CEffectParameters::InternalQueryInterface (const _acfUID& iid, void** out)
{
    // A null output is refused before the identifier is looked at.
    if (out == nullptr)
        return resultBadArgument;

    // All three interface versions hand out the same V3 pointer, each with one reference added.
    if (iid == IID_IAAXEffectParametersV1 || iid == IID_IAAXEffectParametersV2 || iid == IID_IAAXEffectParametersV3)
    {
        *out = static_cast<AAX_IACFEffectParameters_V3*> (this);
        AddRef();
        return resultSuccess;
    }

    return CACFUnknown::InternalQueryInterface (iid, out);
}

//==============================================================================
AAX_Result AAX_CEffectParameters::Initialize (IACFUnknown* host)
{
    // Initialised twice: the first connection must not be left behind.
    TearDownHostConnection();

    // The three proxies are raw pointers owned here and deleted in TearDownHostConnection.
    mController = new AAX_VController (host);
    mAutomationDelegate = new AAX_VAutomationDelegate (host);
    mTransport = new AAX_VTransport (host);

    // The manager and the dispatcher are wired to the new proxies before EffectInit runs, so they
    // are in place for whatever EffectInit does.
    mParameterManager.Initialize (mAutomationDelegate);
    mPacketDispatcher.Initialize (mController, this);

    // A failed EffectInit is returned as it is; the proxies stay until Uninitialize or the
    // destructor, and the bypass is not filtered.
    if (const auto result = EffectInit(); result != resultSuccess)
        return result;

    AAX_CString bypassID;
    // With no bypass parameter the ID comes back empty, and that empty ID is what goes into the
    // filtered set.
    GetMasterBypassParameter (&bypassID);
    mFilteredParameters.insert (bypassID.Get());
    return resultSuccess;
}

AAX_Result AAX_CEffectParameters::Uninitialize()
{
    TearDownHostConnection();
    return resultSuccess;
}

void AAX_CEffectParameters::TearDownHostConnection()
{
    // A parameter unregisters itself through the delegate as it goes, so the
    // parameters go before the proxies.
    mParameterManager.RemoveAllParameters();
    // The manager and the dispatcher drop their proxies before those are deleted, so neither keeps
    // a pointer to a deleted object.
    mParameterManager.Initialize (nullptr);
    mPacketDispatcher.Initialize (nullptr, this);

    delete mController;
    delete mAutomationDelegate;
    delete mTransport;
    // Nulled so a second teardown, from Uninitialize and then the destructor, deletes nothing
    // twice.
    mController = nullptr;
    mAutomationDelegate = nullptr;
    mTransport = nullptr;
}

AAX_Result AAX_CEffectParameters::EffectInit()
{
    return resultSuccess;
}

void AAX_CEffectParameters::FilterParameterIDOnSave (AAX_CParamID id)
{
    // A null ID is ignored.
    if (id != nullptr)
        mFilteredParameters.insert (id);
}

AAX_Result AAX_CEffectParameters::NotificationReceived (AAX_CTypeID type, const void* data, uint32_t size)
{
    // The preview state arrives as a 32-bit flag; anything shorter is ignored.
    if (type == previewNotification && data != nullptr && size >= sizeof (int32_t))
    {
        // Without a preview parameter nothing changes, and the notification still succeeds.
        if (auto* preview = mParameterManager.GetParameterByID (previewParameterID))
        {
            int32_t enabled = 0;
            // Copied rather than read through a cast, so host data that is not aligned for int32
            // can still be read.
            std::memcpy (&enabled, data, sizeof (enabled));
            preview->SetValueWithBool (enabled != 0);
        }
    }

    return resultSuccess;
}

//==============================================================================
AAX_Result AAX_CEffectParameters::GetNumberOfParameters (int32_t* count) const
{
    if (count == nullptr)
        return resultBadArgument;

    *count = mParameterManager.NumParameters();
    return resultSuccess;
}

AAX_Result AAX_CEffectParameters::GetMasterBypassParameter (AAX_IString* parameterID) const
{
    if (parameterID == nullptr)
        return resultBadArgument;

    // The default bypass ID is named only when a parameter of that ID exists; otherwise the answer
    // is an empty string.
    parameterID->Set (mParameterManager.GetParameterByID (cDefaultMasterBypassID) != nullptr ? cDefaultMasterBypassID : "");
    return resultSuccess;
}

AAX_Result AAX_CEffectParameters::GetParameterIsAutomatable (AAX_CParamID id, AAX_CBoolean* automatable) const
{
    if (automatable == nullptr)
        return resultBadArgument;

    *automatable = 0;
    const auto* parameter = mParameterManager.GetParameterByID (id);
    if (parameter == nullptr)
        return resultUnknownParameterID;

    *automatable = parameter->Automatable() ? 1 : 0;
    return resultSuccess;
}

AAX_Result AAX_CEffectParameters::GetParameterNumberOfSteps (AAX_CParamID id, int32_t* steps) const
{
    const auto* parameter = mParameterManager.GetParameterByID (id);
    if (parameter == nullptr)
        return resultUnknownParameterID;

    // A negative step count is reported as resultBadStepCount, before a null output is checked.
    const auto count = static_cast<int32_t> (parameter->GetNumberOfSteps());
    if (count < 0)
        return resultBadStepCount;
    if (steps == nullptr)
        return resultBadArgument;

    *steps = count;
    return resultSuccess;
}

AAX_Result AAX_CEffectParameters::GetParameterName (AAX_CParamID id, AAX_IString* name) const
{
    if (name == nullptr)
        return resultBadArgument;

    const auto* parameter = mParameterManager.GetParameterByID (id);
    // An unknown ID still succeeds, with an empty name.
    name->Set (parameter != nullptr ? parameter->Name().Get() : "");
    return resultSuccess;
}

AAX_Result AAX_CEffectParameters::GetParameterNameOfLength (AAX_CParamID id, AAX_IString* name, int32_t length) const
{
    if (name == nullptr)
        return resultBadArgument;

    const auto* parameter = mParameterManager.GetParameterByID (id);
    if (parameter == nullptr)
    {
        name->Set ("");
        return resultSuccess;
    }

    const AAX_CString shortened = parameter->ShortenedName (length);
    const auto text = std::string_view (shortened.Get()).substr (0, maxNameLength);
    if (text.empty())
        return resultSuccess;

    // The longest line that fits; the first of equals; empty lines never count.
    std::string_view chosen;
    // With length 5 and text "Gain\nGn\nVolume", "Gain" is the longest line that fits and is
    // chosen, and "Volume" at six characters is too long; a negative length lets no non-empty line
    // fit.
    for (const auto line : LinesOf (text))
        if (line.size() <= size_t (std::max (length, 0)) && line.size() > chosen.size())
            chosen = line;

    if (! chosen.empty())
        name->Set (std::string (chosen).c_str());
    else if (length < 1)
        name->Set ("");
    else
        name->Set (std::string (text.substr (0, size_t (length))).c_str());

    return resultSuccess;
}

AAX_Result AAX_CEffectParameters::GetParameterDefaultNormalizedValue (AAX_CParamID id, double* value) const
{
    return ReadParameter (mParameterManager, id, value, [] (const AAX_IParameter& p) { return p.GetNormalizedDefaultValue(); });
}

AAX_Result AAX_CEffectParameters::SetParameterDefaultNormalizedValue (AAX_CParamID id, double value)
{
    return ChangeParameter (mParameterManager, id, [value] (AAX_IParameter& p) { p.SetNormalizedDefaultValue (value); });
}

AAX_Result AAX_CEffectParameters::GetParameterType (AAX_CParamID id, AAX_EParameterType* type) const
{
    return ReadParameter (mParameterManager, id, type, [] (const AAX_IParameter& p) { return p.GetType(); });
}

AAX_Result AAX_CEffectParameters::GetParameterOrientation (AAX_CParamID id, AAX_EParameterOrientation* orientation) const
{
    return ReadParameter (mParameterManager, id, orientation, [] (const AAX_IParameter& p) { return p.GetOrientation(); });
}

AAX_Result AAX_CEffectParameters::GetParameter (AAX_CParamID id, AAX_IParameter** parameter)
{
    if (parameter == nullptr)
        return resultBadArgument;

    *parameter = mParameterManager.GetParameterByID (id);
    // On failure the pointer written is null.
    return *parameter != nullptr ? resultSuccess : resultUnknownParameterID;
}

AAX_Result AAX_CEffectParameters::GetParameterIndex (AAX_CParamID id, int32_t* index) const
{
    if (index == nullptr)
        return resultBadArgument;

    *index = mParameterManager.ControlIndexFromID (id);
    // The index is written as the manager gives it; a negative one reports an unknown ID.
    return *index >= 0 ? resultSuccess : resultUnknownParameterID;
}

AAX_Result AAX_CEffectParameters::GetParameterIDFromIndex (int32_t index, AAX_IString* id) const
{
    if (id == nullptr)
        return resultBadArgument;

    const auto* parameter = mParameterManager.GetParameter (index);
    // An unknown index writes an empty ID and reports resultUnknownParameterID.
    id->Set (parameter != nullptr ? parameter->Identifier() : "");
    return parameter != nullptr ? resultSuccess : resultUnknownParameterID;
}

AAX_Result AAX_CEffectParameters::GetParameterValueInfo (AAX_CParamID, int32_t, int32_t* value) const
{
    // Unsupported; any output pointer given gets 0.
    WriteIfGiven (value, 0);
    return resultUnsupported;
}

AAX_Result AAX_CEffectParameters::GetParameterValueFromString (AAX_CParamID id, double* value,
                                                               const AAX_IString& text) const
{
    const auto* parameter = mParameterManager.GetParameterByID (id);
    if (parameter == nullptr)
        return resultUnknownParameterID;

    double converted = 0.0;
    // A null output and a string the parameter cannot convert both report resultBadArgument and
    // leave the output as it was.
    if (value == nullptr || ! parameter->GetNormalizedValueFromString (AAX_CString (text), &converted))
        return resultBadArgument;

    *value = converted;
    return resultSuccess;
}

AAX_Result AAX_CEffectParameters::GetParameterStringFromValue (AAX_CParamID id, double value, AAX_IString* text,
                                                               int32_t maxLength) const
{
    const auto* parameter = mParameterManager.GetParameterByID (id);
    if (parameter == nullptr)
        return resultUnknownParameterID;

    AAX_CString converted;
    // As with the reverse conversion, a null output and a failed conversion both give
    // resultBadArgument.
    if (text == nullptr || ! parameter->GetStringFromNormalizedValue (value, maxLength, converted))
        return resultBadArgument;

    *text = converted;
    return resultSuccess;
}

AAX_Result AAX_CEffectParameters::GetParameterValueString (AAX_CParamID id, AAX_IString* text, int32_t maxLength) const
{
    return ReadParameter (mParameterManager, id, text, [maxLength] (const AAX_IParameter& p) {
        AAX_CString converted;
        // The result of GetValueString is not checked; the host gets whatever text converted holds
        // afterwards.
        p.GetValueString (maxLength, &converted);
        return converted;
    });
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedValue (AAX_CParamID id, double* value) const
{
    return ReadParameter (mParameterManager, id, value, [] (const AAX_IParameter& p) { return p.GetNormalizedValue(); });
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue (AAX_CParamID id, double value)
{
    return ChangeParameter (mParameterManager, id, [value] (AAX_IParameter& p) { p.SetNormalizedValue (value); });
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedRelative (AAX_CParamID id, double delta)
{
    double value = 0.0;
    // Errors from reading the current value, an unknown ID among them, are passed through; a delta
    // that is not finite changes nothing and still succeeds.
    if (const auto result = GetParameterNormalizedValue (id, &value); result != resultSuccess)
        return result;

    if (const auto moved = MovedBy (value, delta))
        return SetParameterNormalizedValue (id, *moved);
    return resultSuccess;
}

AAX_Result AAX_CEffectParameters::TouchParameter (AAX_CParamID id)
{
    return ChangeParameter (mParameterManager, id, [] (AAX_IParameter& p) { p.Touch(); });
}

AAX_Result AAX_CEffectParameters::ReleaseParameter (AAX_CParamID id)
{
    return ChangeParameter (mParameterManager, id, [] (AAX_IParameter& p) { p.Release(); });
}

AAX_Result AAX_CEffectParameters::UpdateParameterTouch (AAX_CParamID, AAX_CBoolean)
{
    return resultSuccess;
}

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedValue (AAX_CParamID id, double value, AAX_EUpdateSource)
{
    auto* parameter = mParameterManager.GetParameterByID (id);
    if (parameter == nullptr)
        return resultUnknownParameterID;

    // The value is updated and the ID is marked dirty in the dispatcher, whose Dispatch runs from
    // GenerateCoefficients.
    parameter->UpdateNormalizedValue (value);
    const auto result = mPacketDispatcher.SetDirty (id, true);

    // Hosts only compare the count with an earlier one; it stays non-negative.
    auto changes = mNumPlugInChanges.load();
    // The compare-exchange retries until its own increment lands, so concurrent updates each count
    // once; at the largest int32 the count goes back to 0 rather than overflowing.
    while (! mNumPlugInChanges.compare_exchange_weak (changes,
                                                     changes < std::numeric_limits<int32_t>::max() ? changes + 1 : 0))
    {
    }
    return result;
}

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedRelative (AAX_CParamID id, double delta)
{
    double value = 0.0;
    if (const auto result = GetParameterNormalizedValue (id, &value); result != resultSuccess)
        return result;

    // Goes through UpdateParameterNormalizedValue, so a relative update also marks the ID dirty
    // and counts as a change.
    if (const auto moved = MovedBy (value, delta))
        return UpdateParameterNormalizedValue (id, *moved, AAX_eUpdateSource_Unspecified);
    return resultSuccess;
}

AAX_Result AAX_CEffectParameters::GenerateCoefficients()
{
    return mPacketDispatcher.Dispatch();
}

AAX_Result AAX_CEffectParameters::ResetFieldData (AAX_CFieldIndex, void* data, uint32_t size) const
{
    // The whole block the host passed is zeroed; the field index plays no part.
    if (data != nullptr)
        std::memset (data, 0, size);
    return resultSuccess;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChanges (int32_t* changes) const
{
    WriteIfGiven (changes, mNumPlugInChanges.load());
    return resultSuccess;
}

//==============================================================================
AAX_Result AAX_CEffectParameters::GetNumberOfChunks (int32_t* count) const
{
    // There is a single chunk, the controls chunk, at index 0.
    if (count == nullptr)
        return resultNullObject;

    *count = 1;
    return resultSuccess;
}

AAX_Result AAX_CEffectParameters::GetChunkIDFromIndex (int32_t index, AAX_CTypeID* chunkID) const
{
    if (chunkID == nullptr)
        return resultNullObject;

    *chunkID = index == 0 ? cControlsChunkID : 0;
    // Any other index writes ID 0 and reports resultBadChunkIndex.
    return index == 0 ? resultSuccess : resultBadChunkIndex;
}

AAX_Result AAX_CEffectParameters::GetChunkSize (AAX_CTypeID chunkID, uint32_t* size) const
{
    if (size == nullptr)
        return resultNullObject;

    if (chunkID != cControlsChunkID)
    {
        *size = 0;
        return resultUnknownChunkID;
    }

    // The lock covers the rebuild and the stored size, which GetChunk compares against its own
    // rebuild under the same lock.
    const std::lock_guard<std::mutex> hold (mChunkLock);
    BuildChunkData();
    mChunkSize = mChunkParser.GetChunkDataSize();
    if (mChunkSize < 0)
        return resultChunkSizeMismatch;

    *size = uint32_t (mChunkSize);
    return resultSuccess;
}

AAX_Result AAX_CEffectParameters::GetChunk (AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const
{
    if (chunk == nullptr)
        return resultNullObject;
    if (chunkID != cControlsChunkID)
        return resultUnknownChunkID;

    const std::lock_guard<std::mutex> hold (mChunkLock);

    // The host made room for the size it was told; anything else would not fit.
    BuildChunkData();
    // Refused when the stored size is 0 or differs from a fresh rebuild, so parameters that change
    // between the two calls in a way that alters the size cannot overrun the host's buffer.
    if (mChunkSize == 0 || mChunkParser.GetChunkDataSize() != mChunkSize)
        return resultChunkSizeMismatch;

    chunk->version = mChunkParser.GetChunkVersion();
    std::memset (chunk->name, 0, sizeof (chunk->name));
    // The name is zeroed first and at most one byte short of its size is copied, so it always ends
    // in a NUL.
    std::strncpy (chunk->name, CONTROLS_CHUNK_DESCRIPTION, sizeof (chunk->name) - 1);
    return mChunkParser.GetChunkData (chunk);
}

AAX_Result AAX_CEffectParameters::SetChunk (AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk)
{
    if (chunk == nullptr)
        return resultNullObject;
    if (chunkID != cControlsChunkID)
        return resultUnknownChunkID;

    const std::lock_guard<std::mutex> hold (mChunkLock);

    // Every value is read and checked before any is set: a chunk that cannot
    // be read whole restores nothing, rather than part of a state that was
    // never saved like that.
    if (! mChunkParser.LoadChunk (chunk))
        return resultBadArgument;

    int32_t count = 0;
    // The count's result is not checked; a failure leaves it at 0, so no parameter is visited.
    GetNumberOfParameters (&count);

    // An entry of a name no parameter has is left alone, and a parameter
    // without an entry keeps its value: a chunk of a version with other
    // parameters restores what both have.
    std::vector<std::pair<AAX_IParameter*, SavedValue>> restored;
    const auto readSavedValue = [this, &restored] (AAX_IParameter& parameter) {
        // The parameter's current getter decides which entry type is looked up, so the chunk must
        // hold the type this parameter would be saved as now.
        SavedValue saved (ChunkValue::Of (parameter).kind);
        const auto found = saved.ReadFrom (mChunkParser, parameter.Identifier());
        if (found == SavedValue::Found::nothing)
            return true;
        // An entry of the wrong type, or a value that does not fit, fails the whole chunk before
        // anything is applied.
        if (found == SavedValue::Found::otherType || ! saved.FitsParameter())
            return false;

        // Values are only collected here; none reaches its parameter until every parameter has
        // been checked.
        restored.emplace_back (&parameter, std::move (saved));
        return true;
    };

    // A false from the visitor ends the walk, and nothing is applied.
    if (! VisitSavedParameters (mParameterManager, count, mFilteredParameters, readSavedValue))
        return resultBadArgument;

    for (const auto& [parameter, saved] : restored)
        saved.ApplyTo (*parameter);
    return resultSuccess;
}

AAX_Result AAX_CEffectParameters::CompareActiveChunk (const AAX_SPlugInChunk* chunk, AAX_CBoolean* isEqual) const
{
    if (chunk == nullptr || isEqual == nullptr)
        return resultNullObject;

    // A chunk of another ID is reported as equal, since none of its entries are compared.
    if (chunk->chunkID != cControlsChunkID)
    {
        *isEqual = 1;
        return resultSuccess;
    }

    *isEqual = 0;

    const std::lock_guard<std::mutex> hold (mChunkLock);
    if (! mChunkParser.LoadChunk (chunk))
        return resultSuccess;

    int32_t count = 0;
    GetNumberOfParameters (&count);
    const auto matches = [this] (const AAX_IParameter& parameter) {
        const auto live = ChunkValue::Of (parameter);
        if (live.kind == ChunkValue::Kind::none)
            return true; // a value that is never saved cannot differ

        SavedValue saved (live.kind);
        // A saved parameter with no entry, or with an entry of another type, makes the chunk
        // unequal, whereas SetChunk leaves such a parameter alone.
        return saved.ReadFrom (mChunkParser, parameter.Identifier()) == SavedValue::Found::value && saved.Matches (live);
    };
    *isEqual = VisitSavedParameters (mParameterManager, count, mFilteredParameters, matches) ? 1 : 0;
    return resultSuccess;
}

void AAX_CEffectParameters::BuildChunkData() const
{
    // Cleared so each build starts again rather than adding to the last one.
    mChunkParser.Clear();

    int32_t count = 0;
    GetNumberOfParameters (&count);

    VisitSavedParameters (mParameterManager, count, mFilteredParameters, [this] (const AAX_IParameter& parameter) {
        const auto id = parameter.Identifier();
        const auto value = ChunkValue::Of (parameter);

        switch (value.kind)
        {
            // Floats are widened and saved as doubles, which SavedValue reads back for both
            // floating kinds.
            case ChunkValue::Kind::asFloat: mChunkParser.AddDouble (id, double (value.floatValue)); break;
            case ChunkValue::Kind::asInt32: mChunkParser.AddInt32 (id, value.intValue); break;
            // Bools are saved as the int32 values 0 and 1.
            case ChunkValue::Kind::asBool: mChunkParser.AddInt32 (id, value.boolValue ? 1 : 0); break;
            case ChunkValue::Kind::asDouble: mChunkParser.AddDouble (id, value.doubleValue); break;
            case ChunkValue::Kind::asString: mChunkParser.AddString (id, value.stringValue); break;
            // A parameter none of whose getters answers is left out of the chunk.
            case ChunkValue::Kind::none: break;
        }
        // Never stops early, so every unfiltered parameter is visited.
        return true;
    });
}

//==============================================================================
AAX_Result AAX_CEffectParameters::TimerWakeup()
{
    return resultSuccess;
}

AAX_Result AAX_CEffectParameters::GetCurveData (AAX_CTypeID, const float*, uint32_t, float*) const
{
    // Curve data is unsupported in the base.
    return resultUnsupported;
}

AAX_Result AAX_CEffectParameters::GetCustomData (AAX_CTypeID, uint32_t, void*, uint32_t* sizeWritten) const
{
    // Reports that no bytes were written, when a pointer is given.
    WriteIfGiven (sizeWritten, 0u);
    return resultSuccess;
}

AAX_Result AAX_CEffectParameters::SetCustomData (AAX_CTypeID, uint32_t, const void*)
{
    return resultSuccess;
}

AAX_Result AAX_CEffectParameters::DoMIDITransfers()
{
    return resultSuccess;
}

AAX_Result AAX_CEffectParameters::RenderAudio_Hybrid (AAX_SHybridRenderInfo*)
{
    // Hybrid rendering is unsupported in the base.
    return resultUnsupported;
}

AAX_Result AAX_CEffectParameters::UpdateMIDINodes (AAX_CFieldIndex, AAX_CMidiPacket&)
{
    return resultSuccess;
}

AAX_Result AAX_CEffectParameters::UpdateControlMIDINodes (AAX_CTypeID, AAX_CMidiPacket&)
{
    return resultSuccess;
}

AAX_Result AAX_CEffectParameters::GetCurveDataMeterIds (AAX_CTypeID, uint32_t*, uint32_t*) const
{
    // Curve meter IDs are unsupported in the base, like the curve data itself.
    return resultUnsupported;
}

AAX_Result AAX_CEffectParameters::GetCurveDataDisplayRange (AAX_CTypeID, float*, float*, float*, float*) const
{
    return resultUnsupported;
}
