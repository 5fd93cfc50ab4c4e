// The controls chunk of the effect-parameters base: saved, restored and
// compared, for every kind of parameter value.

#include "AAX_CChunkDataParser.h"
#include "HostChunk.h"
#include "TestEffect.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// A parameter whose value is of another kind than float or bool, as far as
// the chunk can see: only its own typed getter and setter answer.
class OtherKindParameter : public AAX_CParameter<float>
{
public:
    // Kind picks the one typed getter and setter pair that answers; with none, every getter and
    // setter refuses, so the parameter has no value the chunk can hold.
    enum class Kind { int32, doubleValue, string, none };

    // The float base starts at 0 but is never read as a float or bool, since those getters always
    // return false.
    OtherKindParameter (const char* id, Kind kindToUse)
        : AAX_CParameter<float> (id, AAX_CString ("Other"), 0.0f, AAX_CLinearTaperDelegate<float, 0>(),
                                 AAX_CNumberDisplayDelegate<float, 3u, 0u>(), true),
          kind (kindToUse) {}

    // Both refuse, so the chunk can't take this parameter as a float or bool and must use an
    // int32, double or string getter instead, as the saved entries in the test below show.
    bool GetValueAsFloat (float*) const override { return false; }
    bool GetValueAsBool (bool*) const override { return false; }
    bool GetValueAsInt32 (int32_t* value) const override { return Give (Kind::int32, value, intValue); }
    bool GetValueAsDouble (double* value) const override { return Give (Kind::doubleValue, value, doubleValue); }
    bool GetValueAsString (AAX_IString* value) const override
    {
        if (kind != Kind::string)
            return false;
        value->Set (stringValue.Get());
        return true;
    }

    bool SetValueWithInt32 (int32_t value) override { return Take (Kind::int32, intValue, value); }
    bool SetValueWithDouble (double value) override { return Take (Kind::doubleValue, doubleValue, value); }
    bool SetValueWithString (const AAX_IString& value) override { return Take (Kind::string, stringValue, AAX_CString (value)); }

    const Kind kind;
    // 7, 0.1 and "seven" are the values the tests expect to be saved and later restored.
    int32_t intValue = 7;
    double doubleValue = 0.1;
    AAX_CString stringValue { "seven" };

private:
    // out is written only when the kind matches, so a refused call leaves the caller's variable
    // unchanged.
    template <typename T>
    bool Give (Kind wanted, T* out, T value) const
    {
        if (kind != wanted)
            return false;
        *out = value;
        return true;
    }

    template <typename T>
    bool Take (Kind wanted, T& field, const T& value)
    {
        if (kind != wanted)
            return false;
        field = value;
        return true;
    }
};

// A controls chunk holding what the parser is given.
HostChunk ChunkOf (const AAX_CChunkDataParser& parser, AAX_CTypeID chunkID = cControlsChunkID)
{
    // The record is sized by GetChunkDataSize, so GetChunkData fills it exactly; the controls ID
    // makes the effect take the chunk as its own.
    HostChunk chunk (uint32_t (parser.GetChunkDataSize()));
    chunk.Record()->chunkID = chunkID;
    EXPECT_EQ (parser.GetChunkData (chunk.Record()), resultSuccess);
    return chunk;
}
} // namespace

class ControlsChunk : public ConnectedEffect
{
protected:
    // The host's order: first ask the size, then fetch into a record of that size; the effect
    // refuses a fetch that no size request preceded.
    HostChunk Save()
    {
        uint32_t size = 0;
        EXPECT_EQ (effect->GetChunkSize (cControlsChunkID, &size), resultSuccess);
        HostChunk chunk (size);
        chunk.Record()->chunkID = cControlsChunkID;
        EXPECT_EQ (effect->GetChunk (cControlsChunkID, chunk.Record()), resultSuccess);
        return chunk;
    }

    bool Matches (const HostChunk& chunk)
    {
        // 2 is neither false nor true, so a result CompareActiveChunk never wrote can't pass as a
        // match.
        AAX_CBoolean equal = 2;
        EXPECT_EQ (effect->CompareActiveChunk (chunk.Record(), &equal), resultSuccess);
        return equal == 1;
    }

    void Restore (const HostChunk& chunk) { EXPECT_EQ (effect->SetChunk (cControlsChunkID, chunk.Record()), resultSuccess); }

    // Two float parameters, "a" and "b", both at 0.5.
    void ConnectTwoFloats()
    {
        Connect ([] (TestEffect& e) {
            e.Add (TestEffect::Float ("a", 0.5f));
            e.Add (TestEffect::Float ("b", 0.5f));
        });
    }
};

TEST_F (ControlsChunk, SavesEachFloatAsADoubleInIndexOrderWithItsNameAndVersion)
{
    Connect ([] (TestEffect& e) {
        e.Add (TestEffect::Float ("a", 0.5f));
        e.Add (TestEffect::Float ("b", 0.25f));
    });

    const auto chunk = Save();
    // Each float becomes a double entry: 4 header bytes + 2 × 12 entry bytes = 28.
    const std::vector<uint8_t> expected { 1, 1, 1, 1,
                                          'd', '_', 'a', 0, 0x3F, 0xE0, 0, 0, 0, 0, 0, 0,
                                          'd', '_', 'b', 0, 0x3F, 0xD0, 0, 0, 0, 0, 0, 0 };
    EXPECT_EQ (chunk.Contents(), expected);
    EXPECT_EQ (chunk.Record()->size, 28);
    EXPECT_EQ (chunk.Record()->version, -1);
    EXPECT_STREQ (chunk.Record()->name, "Complete Controls State");
    EXPECT_EQ (chunk.Record()->chunkID, cControlsChunkID) << "the host's words stay as they were";
}

TEST_F (ControlsChunk, ComparesAtFloatPrecisionAndRestoresWhatWasSaved)
{
    Connect ([] (TestEffect& e) {
        e.Add (TestEffect::Float ("a", 0.1f));
        e.Add (TestEffect::Float ("b", 0.2f));
    });

    const auto saved = Save();
    EXPECT_TRUE (Matches (saved)) << "0.1 saved as a double compares equal to the live float";

    // Moving b to 0.7 makes the live state differ; Restore must then put 0.2 back.
    effect->SetParameterNormalizedValue ("b", 0.7);
    EXPECT_FALSE (Matches (saved));

    Restore (saved);
    EXPECT_TRUE (Matches (saved));
    EXPECT_FLOAT_EQ (effect->FloatValue ("b"), 0.2f);
}

TEST_F (ControlsChunk, SavesRestoresAndComparesEveryKindOfValue)
{
    using Kind = OtherKindParameter::Kind;
    std::vector<OtherKindParameter*> others;
    Connect ([&] (TestEffect& e) {
        e.Add (TestEffect::Bool ("switch"));
        // One parameter per kind; others keeps their pointers so the test can change values
        // directly, without the effect.
        for (const auto& [id, kind] : { std::pair ("int", Kind::int32), std::pair ("double", Kind::doubleValue),
                                        std::pair ("string", Kind::string), std::pair ("none", Kind::none) })
        {
            others.push_back (new OtherKindParameter (id, kind));
            e.Add (others.back());
        }
    });

    // Loading the saved chunk into a parser shows the entry type each parameter got: the bool as
    // int32 0, the int32, double and string parameters as their own types.
    AAX_CChunkDataParser written;
    const auto saved = Save();
    written.LoadChunk (saved.Record());
    int32_t intValue = 0;
    double doubleValue = 0.0;
    AAX_CString stringValue;
    EXPECT_TRUE (written.FindInt32 ("switch", &intValue));
    EXPECT_EQ (intValue, 0);
    EXPECT_TRUE (written.FindInt32 ("int", &intValue));
    EXPECT_EQ (intValue, 7);
    EXPECT_TRUE (written.FindDouble ("double", &doubleValue));
    EXPECT_EQ (doubleValue, 0.1);
    EXPECT_TRUE (written.FindString ("string", &stringValue));
    EXPECT_EQ (stringValue, AAX_CString ("seven"));
    EXPECT_EQ (written.FindName (AAX_CString ("none")), -1) << "a value without a kind is not saved";

    // Beyond float precision a double still compares equal.
    others[1]->doubleValue = 0.1 + 1e-12;
    EXPECT_TRUE (Matches (saved));

    // Every kind gets a new value, so the chunk no longer matches, and Restore must set each one
    // back through its own setter.
    effect->SetParameterNormalizedValue ("switch", 1.0);
    others[0]->intValue = 8;
    others[1]->doubleValue = 0.5;
    others[2]->stringValue = "eight";
    EXPECT_FALSE (Matches (saved));

    Restore (saved);
    EXPECT_TRUE (Matches (saved));
    bool switchValue = true;
    effect->Parameter ("switch").GetValueAsBool (&switchValue);
    EXPECT_FALSE (switchValue);
    EXPECT_EQ (others[0]->intValue, 7);
    EXPECT_EQ (others[1]->doubleValue, 0.1);
    EXPECT_EQ (others[2]->stringValue, AAX_CString ("seven"));
}

TEST_F (ControlsChunk, LeavesTheMasterBypassOut)
{
    Connect ([] (TestEffect& e) {
        e.Add (TestEffect::Bool (cDefaultMasterBypassID));
        e.Add (TestEffect::Float ("a", 0.5f));
    });

    AAX_CChunkDataParser parser;
    parser.AddInt32 (cDefaultMasterBypassID, 1);
    parser.AddDouble ("a", 0.5);
    const auto chunk = ChunkOf (parser);

    // 16 = 4 header bytes + 12 for a's double entry, so the bypass gets no entry. Restoring a
    // chunk that holds bypass 1 leaves it off, and that chunk still matches.
    EXPECT_EQ (Save().Record()->size, 16) << "only a's entry";
    Restore (chunk);
    bool bypassed = true;
    effect->Parameter (cDefaultMasterBypassID).GetValueAsBool (&bypassed);
    EXPECT_FALSE (bypassed);
    EXPECT_TRUE (Matches (chunk));
}

TEST_F (ControlsChunk, AnswersForOtherChunksIndicesAndAFetchWithoutASize)
{
    Connect ([] (TestEffect& e) { e.Add (TestEffect::Float ("a", 0.5f)); });

    // A 16-byte record fetched before any GetChunkSize call.
    HostChunk chunk (16);
    EXPECT_EQ (effect->GetChunk (cControlsChunkID, chunk.Record()), resultChunkSizeMismatch)
        << "fetched before its size was asked for";
    EXPECT_EQ (chunk.Record()->size, 16) << "nothing written";

    // Each output starts nonzero, so the checks below show the effect writes 0 on a bad index or
    // an unknown ID.
    int32_t count = 0;
    AAX_CTypeID chunkID = 1;
    uint32_t size = 1;
    EXPECT_EQ (effect->GetNumberOfChunks (&count), resultSuccess);
    EXPECT_EQ (count, 1);
    EXPECT_EQ (effect->GetChunkIDFromIndex (0, &chunkID), resultSuccess);
    EXPECT_EQ (chunkID, cControlsChunkID);
    EXPECT_EQ (effect->GetChunkIDFromIndex (1, &chunkID), resultBadChunkIndex);
    EXPECT_EQ (chunkID, 0u);
    EXPECT_EQ (effect->GetChunkSize (AAX_FourCharCode ("juce"), &size), resultUnknownChunkID);
    EXPECT_EQ (size, 0u);
    EXPECT_EQ (effect->GetChunk (AAX_FourCharCode ("juce"), chunk.Record()), resultUnknownChunkID);
    EXPECT_EQ (effect->SetChunk (AAX_FourCharCode ("juce"), chunk.Record()), resultUnknownChunkID);

    chunk.Record()->chunkID = AAX_FourCharCode ("juce");
    EXPECT_TRUE (Matches (chunk)) << "another plug-in part's chunk is not the base's to judge";
}

TEST_F (ControlsChunk, RefusesNullPointers)
{
    Connect ([] (TestEffect& e) { e.Add (TestEffect::Float ("a", 0.5f)); });
    // A default chunk serves only as a non-null record for the null-output case.
    HostChunk chunk;
    AAX_CBoolean equal = 0;
    uint32_t size = 0;
    EXPECT_EQ (effect->GetChunkSize (cControlsChunkID, nullptr), resultNullObject);
    EXPECT_EQ (effect->GetChunkSize (cControlsChunkID, &size), resultSuccess);
    EXPECT_EQ (effect->GetChunk (cControlsChunkID, nullptr), resultNullObject);
    EXPECT_EQ (effect->SetChunk (cControlsChunkID, nullptr), resultNullObject);
    EXPECT_EQ (effect->CompareActiveChunk (nullptr, &equal), resultNullObject);
    EXPECT_EQ (effect->CompareActiveChunk (chunk.Record(), nullptr), resultNullObject);
}

TEST_F (ControlsChunk, AChunkThatCannotBeReadWholeIsRefusedAndChangesNothing)
{
    ConnectTwoFloats();

    AAX_CChunkDataParser parser;
    parser.AddDouble ("a", 0.25);
    parser.AddDouble ("b", 0.75);
    // whole holds a = 0.25 and b = 0.75: 28 bytes, with a's entry at 4 and b's at 16.
    const auto whole = ChunkOf (parser).Contents();

    // b's entry starts at 16: its name part, then its value at 20.
    const auto withBytes = [&whole] (size_t offset, std::vector<uint8_t> bytes) {
        // Overwrites bytes from offset on, growing the copy with zeros where they reach past its
        // end, as in the case with bytes after the last entry.
        auto data = whole;
        data.resize (std::max (data.size(), offset + bytes.size()));
        std::copy (bytes.begin(), bytes.end(), data.begin() + long (offset));
        return data;
    };
    AAX_CChunkDataParser bAsInt32;
    bAsInt32.AddDouble ("a", 0.25);
    bAsInt32.AddInt32 ("b", 1);

    struct Case { const char* what; std::vector<uint8_t> data; int32_t sizeField; };
    // Cutting 3 bytes leaves 5 of b's 8 value bytes; cutting at 19 ends inside "d_b\0" before its
    // NUL. The last three cases keep a readable layout but give b a NaN, a double above float's
    // range or an int32 entry, and each is refused.
    const Case cases[] = {
        { "b's value cut", { whole.begin(), whole.end() - 3 }, int32_t (whole.size()) - 3 },
        { "cut inside b's name", { whole.begin(), whole.begin() + 19 }, 19 },
        { "wrong header", withBytes (0, { 2 }), int32_t (whole.size()) },
        { "shorter than its header", whole, 3 },
        { "no data", whole, 0 },
        { "negative size", whole, -4 },
        { "bytes after the last entry", withBytes (whole.size(), { 0, 0, 0, 0 }), int32_t (whole.size()) + 4 },
        { "b not a number", withBytes (20, { 0x7F, 0xF8, 0, 0, 0, 0, 0, 0 }), int32_t (whole.size()) },
        { "b beyond any float", withBytes (20, { 0x7F, 0xEF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF }), int32_t (whole.size()) },
        { "b of another type", ChunkOf (bAsInt32).Contents(), bAsInt32.GetChunkDataSize() },
    };

    for (const auto& c : cases)
    {
        // Both values are reset each round, so a value left by an earlier case can't hide a
        // restore here.
        effect->SetParameterNormalizedValue ("a", 0.5);
        effect->SetParameterNormalizedValue ("b", 0.5);
        auto chunk = HostChunk::WithData (cControlsChunkID, c.data);
        chunk.Record()->size = c.sizeField;

        // Unlike LoadChunk, which keeps the entries before a fault, SetChunk answers
        // resultBadArgument and applies none of them.
        EXPECT_EQ (effect->SetChunk (cControlsChunkID, chunk.Record()), resultBadArgument) << c.what;
        EXPECT_EQ (effect->FloatValue ("a"), 0.5f) << c.what << ": nothing is restored, a included";
        EXPECT_EQ (effect->FloatValue ("b"), 0.5f) << c.what;
        EXPECT_FALSE (Matches (chunk)) << c.what;
    }
}

TEST_F (ControlsChunk, AWholeChunkRestoresTheValuesItHasAndIgnoresNamesItDoesNotKnow)
{
    ConnectTwoFloats();

    // As a version of the plug-in with other parameters saved it.
    AAX_CChunkDataParser otherVersion;
    // "c" is no parameter of this effect and is skipped; a is still applied although its entry
    // comes after c's.
    otherVersion.AddDouble ("c", 0.9);
    otherVersion.AddDouble ("a", 0.25);
    Restore (ChunkOf (otherVersion));
    EXPECT_EQ (effect->FloatValue ("a"), 0.25f);
    EXPECT_EQ (effect->FloatValue ("b"), 0.5f) << "a value the chunk lacks is kept";

    // An empty parser writes only the 4-byte header: a whole chunk with no entries, so SetChunk
    // accepts it and changes nothing.
    const auto empty = ChunkOf (AAX_CChunkDataParser());
    EXPECT_EQ (empty.Record()->size, 4);
    Restore (empty);
    EXPECT_EQ (effect->FloatValue ("a"), 0.25f) << "the empty list restores nothing";
}
