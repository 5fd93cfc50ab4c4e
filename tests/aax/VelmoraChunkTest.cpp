// Velmora's two chunks through the host stand-in: the controls chunk of the
// effect-parameters base and the processor's own state after it.

#include "AAX_CChunkDataParser.h"
#include "AAX_IParameter.h"
#include "VelmoraHostFixture.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>
#include <thread>

namespace
{
// The IDs the effect lists at indexes 0 and 1, in that order.
constexpr AAX_CTypeID controlsChunk = AAX_FourCharCode ("elck");
constexpr AAX_CTypeID stateChunk = AAX_FourCharCode ("juce");

struct Range
{
    const char* id;
    float minimum, maximum, defaultValue;
};

// The processor's ranges and defaults, used to work out each normalised default as (default −
// minimum) / (maximum − minimum); hpfFrequency gives (200 − 20) / (1000 − 20) = 180 / 980.
const Range parameters[] = {
    { "overallGainKnob", 0.0f, 1.0f, 1.0f },   { "diffusionAmountKnob", 0.0f, 1.0f, 1.0f },
    { "modulationAmp", 0.1f, 16.0f, 4.0f },    { "preDelayKnobValue", 0.0f, 100.0f, 0.0f },
    { "reverbTimeKnob", 0.0f, 1.0f, 1.0f },    { "hpfFrequency", 20.0f, 1000.0f, 200.0f },
    { "lpfFrequency", 1000.0f, 20000.0f, 6000.0f }, { "bitDepthKnobValue", 8.0f, 24.0f, 24.0f },
    { "wetKnobValue", 0.0f, 100.0f, 100.0f },
};

// The controls chunk's data written out by hand: header, then per parameter
// "d_" and its ID padded to four bytes, and the normalised default as a
// big-endian double.
std::vector<uint8_t> DefaultControlsData()
{
    // The four header bytes written before the entries.
    std::vector<uint8_t> data { 1, 1, 1, 1 };
    for (const auto& p : parameters)
    {
        // "d_wetKnobValue" is 14 bytes; the NUL makes 15 and one byte of padding 16. The header is
        // 4 bytes and every entry ends on a multiple of 4, so padding by the total size pads each
        // name.
        const std::string name = std::string ("d_") + p.id;
        data.insert (data.end(), name.begin(), name.end());
        data.push_back (0);
        while (data.size() % 4 != 0)
            data.push_back (0);

        // Worked in float and then widened: 180f / 980f differs from 180.0 / 980.0 in its low
        // bits, and the chunk is compared byte for byte.
        const double value = (p.defaultValue - p.minimum) / (p.maximum - p.minimum); // in float, as the parameter has it
        uint64_t bits = 0;
        std::memcpy (&bits, &value, sizeof (bits));
        // Most significant byte first.
        for (int shift = 56; shift >= 0; shift -= 8)
            data.push_back (uint8_t (bits >> shift));
    }
    return data;
}

// The normalised values of the nine parameters, in index order.
std::vector<double> ValuesOf (const HostEffectInstance& instance)
{
    // The order of `parameters`, so comparing two of these vectors shows a change in any one
    // value.
    std::vector<double> values;
    for (const auto& p : parameters)
        values.push_back (instance.NormalizedValue (p.id));
    return values;
}

HostChunk Saved (const HostEffectInstance& instance, AAX_CTypeID chunkID)
{
    HostChunk chunk;
    EXPECT_EQ (instance.SaveChunk (chunkID, chunk), resultSuccess);
    return chunk;
}

bool ReadsWhole (const HostChunk& chunk)
{
    // The SDK's parser decides whether a chunk is well formed; the random-damage loop requires a
    // refusal whenever it cannot read one.
    return AAX_CChunkDataParser().LoadChunk (chunk.Record());
}
} // namespace

using VelmoraChunks = VelmoraHost;

TEST_F (VelmoraChunks, SavesTheDefaultControlsChunkByteForByte)
{
    const auto instance = Instantiate();
    HostChunk chunk;
    ASSERT_EQ (instance->SaveChunk (controlsChunk, chunk), resultSuccess);

    // The capacity equals the data size, so the chunk was sized exactly to its contents.
    EXPECT_EQ (chunk.Contents(), DefaultControlsData());
    EXPECT_EQ (chunk.Capacity(), DefaultControlsData().size());
    EXPECT_EQ (chunk.Record()->version, -1);
    EXPECT_STREQ (chunk.Record()->name, "Complete Controls State");
}

TEST_F (VelmoraChunks, ListsTheProcessorsChunkAfterTheControlsChunk)
{
    const auto instance = Instantiate();
    const auto& effect = instance->Parameters();
    int32_t count = 0;
    AAX_CTypeID ids[3] = {};
    EXPECT_EQ (effect.GetNumberOfChunks (&count), resultSuccess);
    // Two chunks, so index 2 is out of range and refused.
    EXPECT_EQ (count, 2);
    EXPECT_EQ (effect.GetChunkIDFromIndex (0, &ids[0]), resultSuccess);
    EXPECT_EQ (effect.GetChunkIDFromIndex (1, &ids[1]), resultSuccess);
    EXPECT_EQ (effect.GetChunkIDFromIndex (2, &ids[2]), resultBadChunkIndex);
    EXPECT_EQ (ids[0], controlsChunk);
    EXPECT_EQ (ids[1], stateChunk);
}

TEST_F (VelmoraChunks, ComparesAndRestoresTheControlsChunk)
{
    const auto instance = Instantiate();
    HostChunk saved;
    ASSERT_EQ (instance->SaveChunk (controlsChunk, saved), resultSuccess);
    EXPECT_TRUE (instance->MatchesChunk (saved));

    // Both a chunk parameter and the master bypass change, so the restore shows which of them the
    // chunk covers.
    instance->Automate ("wetKnobValue", 0.3);
    instance->Automate (cDefaultMasterBypassID, 1.0);
    EXPECT_FALSE (instance->MatchesChunk (saved));

    EXPECT_EQ (instance->RestoreChunk (saved), resultSuccess);
    EXPECT_TRUE (instance->MatchesChunk (saved));
    // 1.0 is wetKnobValue's default, 100 on its 0–100 range, which is what the saved chunk holds.
    EXPECT_EQ (instance->NormalizedValue ("wetKnobValue"), 1.0) << "the processor has the restored value";
    // The bypass keeps the 1.0 it was automated to.
    EXPECT_EQ (instance->NormalizedValue (cDefaultMasterBypassID), 1.0) << "the bypass is no part of the chunk";

    HostChunk state;
    ASSERT_EQ (instance->SaveChunk (stateChunk, state), resultSuccess);
    // Restoring the processor's state chunk was never part of this; a match is still reported
    // because only the controls chunk is compared.
    EXPECT_TRUE (instance->MatchesChunk (state)) << "the processor's chunk is not compared";
}

TEST_F (VelmoraChunks, AnswersAFetchWithoutASizeRequest)
{
    const auto instance = Instantiate();
    auto& effect = instance->Parameters();
    HostChunk chunk (4096);

    // The controls chunk is refused because the record's 4096 bytes do not fit its data; the state
    // chunk because no GetChunkSize call has prepared it.
    EXPECT_EQ (effect.GetChunk (controlsChunk, chunk.Record()), resultChunkSizeMismatch);
    EXPECT_EQ (effect.GetChunk (stateChunk, chunk.Record()), resultChunkNotPrepared);

    uint32_t size = 0;
    // Asking for the size prepares the state, on this thread only.
    EXPECT_EQ (effect.GetChunkSize (stateChunk, &size), resultSuccess);
    EXPECT_GT (size, 0u);

    // Asked for on one thread, fetched on another: that thread prepared nothing.
    AAX_Result elsewhere = resultSuccess;
    // Joined before `elsewhere` is read, so the other thread's result is in place.
    std::thread ([&] { elsewhere = effect.GetChunk (stateChunk, chunk.Record()); }).join();
    EXPECT_EQ (elsewhere, resultChunkNotPrepared);

    // The fetch on the asking thread succeeds with the announced size; a second fetch needs a new
    // size request.
    EXPECT_EQ (effect.GetChunk (stateChunk, chunk.Record()), resultSuccess);
    EXPECT_EQ (chunk.Record()->size, int32_t (size));
    EXPECT_EQ (effect.GetChunk (stateChunk, chunk.Record()), resultChunkNotPrepared) << "fetched once per request";

    EXPECT_EQ (effect.GetChunkSize (stateChunk, nullptr), resultNullObject);
    EXPECT_EQ (effect.GetChunk (stateChunk, nullptr), resultNullObject);
    EXPECT_EQ (effect.SetChunk (stateChunk, nullptr), resultNullObject);
}

TEST_F (VelmoraChunks, RestoresTheProcessorsStateAndTellsTheHost)
{
    HostChunk state;
    {
        const auto first = Instantiate();
        first->Automate ("wetKnobValue", 0.25);
        first->Automate ("hpfFrequency", 0.5);
        ASSERT_EQ (first->SaveChunk (stateChunk, state), resultSuccess);
    }

    // The state chunk is JUCE's binary form of the processor's XML, holding real values:
    // normalised 0.25 on the 0–100 wet range is stored as 25.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.Data(), int (state.Capacity()));
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("VelmoraAudioProcessorParams"));
    EXPECT_EQ (xml->getDoubleAttribute ("wetKnobValue"), 25.0);

    const auto second = Instantiate();
    HostChunk defaults;
    ASSERT_EQ (second->SaveChunk (controlsChunk, defaults), resultSuccess);
    auto& delegateCalls = second->Services().AutomationDelegate().Calls();
    // Cleared after the defaults are saved, so only the restore's calls remain.
    delegateCalls.Clear();

    EXPECT_EQ (second->RestoreChunk (state), resultSuccess);
    EXPECT_EQ (second->NormalizedValue ("wetKnobValue"), 0.25);
    EXPECT_EQ (second->NormalizedValue ("hpfFrequency"), 0.5);

    // The processor's changes went to the host as requests, which it answered.
    const auto calls = delegateCalls.Entries();
    // Touch, set-value request, current value and release must appear as one unbroken run, since
    // std::search looks for consecutive entries.
    const std::vector<std::string> wetCalls { "PostTouchRequest(\"wetKnobValue\")",
                                              "PostSetValueRequest(\"wetKnobValue\", 0.25)",
                                              "PostCurrentValue(\"wetKnobValue\", 0.25)",
                                              "PostReleaseRequest(\"wetKnobValue\")" };
    EXPECT_NE (std::search (calls.begin(), calls.end(), wetCalls.begin(), wetCalls.end()), calls.end())
        << ::testing::PrintToString (calls);
    EXPECT_FALSE (second->MatchesChunk (defaults)) << "the host's parameters follow the processor";
}

TEST_F (VelmoraChunks, AProcessorStateThatIsCutShortOrDamagedIsRefusedAndChangesNothing)
{
    const auto instance = Instantiate();
    instance->Automate ("wetKnobValue", 0.25);
    instance->Automate ("hpfFrequency", 0.5);
    // Saved with wet at 0.25 and hpf at 0.5; wet then moves to 0.75, so any restore that applied
    // even in part would show.
    const auto saved = Saved (*instance, stateChunk);
    const auto whole = saved.Contents();
    instance->Automate ("wetKnobValue", 0.75);
    const auto before = ValuesOf (*instance);

    // Every way of cutting it short: some of them read as XML that stops early.
    for (size_t length = 0; length < whole.size(); ++length)
    {
        // Every prefix, from no bytes to one byte short of the whole.
        auto chunk = HostChunk::WithData (stateChunk, { whole.begin(), whole.begin() + long (length) });
        EXPECT_EQ (instance->RestoreChunk (chunk), resultBadArgument) << length << " of " << whole.size() << " bytes";
        // ASSERT ends the loop at the first prefix that changed the values, since every later one
        // would be compared against changed state.
        ASSERT_EQ (ValuesOf (*instance), before) << length << " of " << whole.size() << " bytes";
    }

    auto garbledNumber = whole;
    const auto wet = std::string (whole.begin(), whole.end()).find ("wetKnobValue=\"");
    ASSERT_NE (wet, std::string::npos);
    // wet + 14 is the value's first character, after the 14 characters of wetKnobValue=" .
    garbledNumber[wet + 14] = 'x';
    for (const auto& damaged : { garbledNumber, std::vector<uint8_t> { 'n', 'o', 't', ' ', 'x', 'm', 'l' } })
    {
        EXPECT_EQ (instance->RestoreChunk (HostChunk::WithData (stateChunk, damaged)), resultBadArgument);
        EXPECT_EQ (ValuesOf (*instance), before);
    }

    // The whole state still restores, so the refusals came from the damage alone.
    EXPECT_EQ (instance->RestoreChunk (saved), resultSuccess) << "the whole state is read";
    EXPECT_EQ (instance->NormalizedValue ("wetKnobValue"), 0.25);
}

TEST_F (VelmoraChunks, SurvivesMalformedAndMutatedControlsChunks)
{
    const auto instance = Instantiate();
    instance->Automate ("wetKnobValue", 0.5);
    // Saved with wet at 0.5, then wet moves to 0.75, so any value the chunk applied would show.
    const auto whole = Saved (*instance, controlsChunk).Contents();
    instance->Automate ("wetKnobValue", 0.75);
    const auto before = ValuesOf (*instance);

    auto noNul = whole;
    // Every byte after the header becomes 'x', so no name ever ends in a NUL.
    std::fill (noNul.begin() + 4, noNul.end(), 'x');
    auto unknownType = whole;
    // Byte 4 opens the first entry; its 'd' becomes 'q'.
    unknownType[4] = 'q';
    auto shortTag = whole;
    // Byte 5 is the '_' after the 'd'; a NUL there ends the tag after one letter.
    shortTag[5] = 0;
    auto lastValueCut = whole;
    // Drops the last byte of the last entry's double.
    lastValueCut.resize (whole.size() - 1);

    struct Case { const char* what; std::vector<uint8_t> data; int32_t sizeField; AAX_Result result; };
    // The size field is set over the data's length: −8 is negative; 4 covers the header alone and
    // reads as an empty list, which succeeds yet changes no value; empty data with size 0 is
    // refused.
    const Case cases[] = {
        { "no name ends", noNul, int32_t (whole.size()), resultBadArgument },
        { "unknown type", unknownType, int32_t (whole.size()), resultBadArgument },
        { "one-letter tag", shortTag, int32_t (whole.size()), resultBadArgument },
        { "last value cut", lastValueCut, int32_t (lastValueCut.size()), resultBadArgument },
        { "negative size", whole, -8, resultBadArgument },
        { "header only: the empty list", whole, 4, resultSuccess },
        { "empty", {}, 0, resultBadArgument },
    };

    for (const auto& c : cases)
    {
        auto chunk = HostChunk::WithData (controlsChunk, c.data);
        chunk.Record()->size = c.sizeField;
        EXPECT_EQ (instance->RestoreChunk (chunk), c.result) << c.what;
        EXPECT_EQ (ValuesOf (*instance), before) << c.what;
        EXPECT_FALSE (instance->MatchesChunk (chunk)) << c.what;
    }

    // Random damage: whatever is read whole may apply; nothing else may,
    // and the host hears of the refusal.
    juce::Random random (8);
    // Each round flips one to four bytes with a nonzero XOR, and in about half the rounds also
    // cuts the data to a random length from zero to whole.
    for (int round = 0; round < 400; ++round)
    {
        auto data = whole;
        for (int flips = 1 + random.nextInt (4); --flips >= 0;)
            data[size_t (random.nextInt (int (data.size())))] ^= uint8_t (1 + random.nextInt (255));
        if (random.nextBool())
            data.resize (size_t (random.nextInt (int (data.size()) + 1)));

        // Set back each round, since a chunk read whole in an earlier round may have applied
        // another value.
        instance->Automate ("wetKnobValue", 0.75);
        const auto unchanged = ValuesOf (*instance);
        const auto chunk = HostChunk::WithData (controlsChunk, data);
        const auto result = instance->RestoreChunk (chunk);
        ASSERT_TRUE (result == resultSuccess || result == resultBadArgument) << "round " << round;

        const auto after = ValuesOf (*instance);
        // A chunk the parser reads may still be refused, but one it cannot read must be.
        if (! ReadsWhole (chunk))
        {
            EXPECT_EQ (result, resultBadArgument) << "round " << round;
        }
        if (result != resultSuccess)
        {
            EXPECT_EQ (after, unchanged) << "round " << round;
        }
        // Whatever applied, every normalised value stays within 0 to 1.
        for (const double value : after)
            EXPECT_TRUE (value >= 0.0 && value <= 1.0) << "round " << round;
    }

    // After all the damage, rendering noise must still give only finite samples.
    const auto output = Render (*instance, Noise (2, 2048), 512);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < output.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (output.getSample (channel, i)));
}
