// Feeds arbitrary bytes as a controls chunk to an effect with Velmora's
// parameters: the master bypass and nine floats. A chunk that cannot be read
// whole must be refused; a refused chunk must change nothing; whatever is
// restored stays a valid normalised value; and the effect's own saved chunk
// always compares equal to it.
#include "AAX_CBinaryDisplayDelegate.h"
#include "AAX_CBinaryTaperDelegate.h"
#include "AAX_CChunkDataParser.h"
#include "AAX_CEffectParameters.h"
#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_CParameter.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
struct ParameterDefault
{
    const char* id;
    float normalizedDefault;
};

const ParameterDefault parameters[] = {
    { "overallGainKnob", 1.0f }, { "diffusionAmountKnob", 1.0f }, { "modulationAmp", 3.9f / 15.9f },
    { "preDelayKnobValue", 0.0f }, { "reverbTimeKnob", 1.0f }, { "hpfFrequency", 180.0f / 980.0f },
    { "lpfFrequency", 5000.0f / 19000.0f }, { "bitDepthKnobValue", 1.0f }, { "wetKnobValue", 1.0f },
};

constexpr size_t headerSize = offsetof (AAX_SPlugInChunk, data);

// Velmora's parameter set on the base class. Its parameters have no
// automation delegate, so every request applies at once, as a host that
// answers each request would make it.
class FuzzedEffect : public AAX_CEffectParameters
{
public:
    AAX_Result EffectInit() override
    {
        mParameterManager.Initialize (nullptr);
        mParameterManager.AddParameter (new AAX_CParameter<bool> (cDefaultMasterBypassID, AAX_CString ("Master Bypass"),
                                                                  false, AAX_CBinaryTaperDelegate<bool>(),
                                                                  AAX_CBinaryDisplayDelegate<bool> ("bypass", "on"), true));
        for (const auto& p : parameters)
            mParameterManager.AddParameter (new AAX_CParameter<float> (p.id, AAX_CString (p.id), p.normalizedDefault,
                                                                       AAX_CLinearTaperDelegate<float, 0>(),
                                                                       AAX_CNumberDisplayDelegate<float, 3u, 0u>(), true));
        return resultSuccess;
    }

    std::vector<double> Values()
    {
        std::vector<double> values;
        for (const auto* id : ids())
        {
            double value = -1.0;
            GetParameterNormalizedValue (id, &value);
            values.push_back (value);
        }
        return values;
    }

    void Reset()
    {
        SetParameterNormalizedValue (cDefaultMasterBypassID, 1.0);
        for (const auto& p : parameters)
            SetParameterNormalizedValue (p.id, p.normalizedDefault);
    }

private:
    static std::vector<const char*> ids()
    {
        std::vector<const char*> all { cDefaultMasterBypassID };
        for (const auto& p : parameters)
            all.push_back (p.id);
        return all;
    }
};

std::vector<uint8_t> makeChunk (const uint8_t* data, size_t size)
{
    std::vector<uint8_t> record (headerSize + size);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*> (record.data());
    chunk->size = int32_t (size);
    chunk->chunkID = cControlsChunkID;
    if (size != 0)
        std::memcpy (record.data() + headerSize, data, size);
    return record;
}


FuzzedEffect& effect()
{
    static FuzzedEffect* instance = [] {
        auto* made = new FuzzedEffect();
        made->Initialize (nullptr);
        return made;
    }();
    return *instance;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;

    auto& fuzzed = effect();
    fuzzed.Reset();
    const auto before = fuzzed.Values();

    const auto record = makeChunk (data, size);
    const auto* chunk = reinterpret_cast<const AAX_SPlugInChunk*> (record.data());
    const auto result = fuzzed.SetChunk (cControlsChunkID, chunk);
    if (result != resultSuccess && result != resultBadArgument)
        std::abort();
    if (! AAX_CChunkDataParser().LoadChunk (chunk) && result != resultBadArgument)
        std::abort(); // a chunk that cannot be read whole was taken

    const auto after = fuzzed.Values();
    if (result != resultSuccess && after != before)
        std::abort(); // a refused chunk changed a parameter
    if (after[0] != before[0])
        std::abort(); // the master bypass is never restored from the chunk
    for (const double value : after)
        if (! (value >= 0.0 && value <= 1.0))
            std::abort();

    AAX_CBoolean equal = 0;
    fuzzed.CompareActiveChunk (chunk, &equal);

    uint32_t savedSize = 0;
    if (fuzzed.GetChunkSize (cControlsChunkID, &savedSize) != resultSuccess)
        std::abort();
    std::vector<uint8_t> saved (headerSize + savedSize);
    auto* savedChunk = reinterpret_cast<AAX_SPlugInChunk*> (saved.data());
    savedChunk->chunkID = cControlsChunkID;
    if (fuzzed.GetChunk (cControlsChunkID, savedChunk) != resultSuccess
        || fuzzed.CompareActiveChunk (savedChunk, &equal) != resultSuccess || equal != 1)
        std::abort(); // the effect's own state does not compare equal to itself

    return 0;
}
