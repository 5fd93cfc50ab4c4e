/*
 * Checks an effect's life cycle with one instance per component whose stem formats are known. It
 * initialises each instance, sends a one-second impulse and requires output after the first tenth
 * of a second. It requires bypassed audio to come back bit for bit, and saves and restores each
 * chunk. Every step is printed, and the result is true only when every component passes.
 */
#include "InstanceLifeCycle.h"

#include "DescriptionPrinter.h"
#include "HostEffectInstance.h"
#include "HostIdentifiers.h"
#include "HostString.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <vector>

namespace
{
// Audio goes to the instance in blocks of this many frames, with a shorter last block.
constexpr int32_t blockSize = 512;

// Renders `input` (one vector per channel) in blocks; returns the output.
std::vector<std::vector<float>> Render (HostEffectInstance& instance, const std::vector<std::vector<float>>& input)
{
    std::vector<std::vector<float>> output (input.size(), std::vector<float> (input.front().size()));
    const auto length = int32_t (input.front().size());

    // For 1100 frames the blocks start at 0, 512 and 1024, and the last one holds 76 frames.
    for (int32_t start = 0; start < length; start += blockSize)
    {
        std::vector<const float*> in;
        std::vector<float*> out;
        for (size_t channel = 0; channel < input.size(); ++channel)
        {
            // Per-channel pointers into the current block, so the instance reads from and writes
            // into the full buffers directly.
            in.push_back (input[channel].data() + start);
            out.push_back (output[channel].data() + start);
        }
        instance.Process (in.data(), out.data(), std::min (blockSize, length - start));
    }

    return output;
}

// The largest absolute sample at or after start in any channel; 0 when start is past the end.
float PeakFrom (const std::vector<std::vector<float>>& audio, size_t start)
{
    float peak = 0.0f;
    for (const auto& channel : audio)
        for (size_t i = start; i < channel.size(); ++i)
            peak = std::max (peak, std::abs (channel[i]));
    return peak;
}

bool RunOne (std::ostream& out, const HostEffectDescriptor& effect, AAX_EStemFormat input, AAX_EStemFormat output)
{
    HostInstanceSettings settings;
    settings.context.inputStemFormat = input;
    settings.context.outputStemFormat = output;

    HostEffectInstance instance (effect, settings);
    auto& parameters = instance.Parameters();
    // Truncated to whole frames, so the impulse below lasts one second.
    const auto rate = int (settings.context.sampleRate);
    bool ok = instance.InitializeResult() == resultSuccess;

    HostString bypassID;
    parameters.GetMasterBypassParameter (&bypassID);
    out << "  Initialize: " << instance.InitializeResult() << '\n'
        << "  Parameters: " << instance.ParameterIDs().size() << ", master bypass \"" << bypassID.Text() << "\"\n";

    std::vector<std::vector<float>> impulse (size_t (instance.NumChannels()), std::vector<float> (size_t (rate)));
    for (auto& channel : impulse)
        channel[0] = 1.0f;
    // At 48000 frames per second the peak is taken from frame 4800 on; a response that has died
    // out by then gives 0 and fails.
    const float tail = PeakFrom (Render (instance, impulse), size_t (rate / 10));
    out << "  Impulse: peak " << tail << " after the first 0.1 s of a second\n";
    ok = ok && tail > 0.0f;

    instance.SetBypass (true);
    // Four blocks of a sine that steps 0.05 radians per frame, the same in every channel.
    std::vector<std::vector<float>> signal (impulse.size(), std::vector<float> (size_t (blockSize * 4)));
    for (auto& channel : signal)
        for (size_t i = 0; i < channel.size(); ++i)
            channel[i] = float (std::sin (double (i) * 0.05));
    // Exact float equality: any change to any sample counts as a difference.
    const bool unchanged = Render (instance, signal) == signal;
    instance.SetBypass (false);
    out << "  Bypassed: output " << (unchanged ? "equals" : "differs from") << " input\n";
    ok = ok && unchanged;

    int32_t chunks = 0;
    // If the count is never written it stays 0, and no chunk is tried.
    parameters.GetNumberOfChunks (&chunks);
    for (int32_t index = 0; index < chunks; ++index)
    {
        AAX_CTypeID chunkID = 0;
        HostChunk chunk;
        parameters.GetChunkIDFromIndex (index, &chunkID);
        // Save, restore and compare all act on the same chunk, so this is a round trip through the
        // instance.
        const auto saved = instance.SaveChunk (chunkID, chunk);
        const auto restored = instance.RestoreChunk (chunk);
        const bool matches = instance.MatchesChunk (chunk);
        out << "  Chunk " << FourCharCodeText (chunkID) << ": " << chunk.Capacity() << " bytes, saved " << saved
            << ", restored " << restored << ", matches " << (matches ? "yes" : "no") << '\n';
        ok = ok && saved == resultSuccess && restored == resultSuccess && matches;
    }

    const auto released = instance.Release();
    out << "  Uninitialize and release: " << released << '\n';
    return ok && released == resultSuccess;
}
} // namespace

bool RunInstanceLifeCycles (std::ostream& out, const HostEffectDescriptor& effect)
{
    bool ok = true;
    for (size_t index = 0; index < effect.Components().size(); ++index)
    {
        AAX_EStemFormat input = AAX_eStemFormat_None, output = AAX_eStemFormat_None;
        if (! HostEffectInstance::StemFormatsOf (*effect.Components()[index], input, output))
            continue;

        out << "Instance of component " << index + 1 << " (" << PropertyText (AAX_eProperty_InputStemFormat, input) << ", "
            << PropertyText (AAX_eProperty_OutputStemFormat, output) << ")\n";
        try
        {
            // RunOne comes first so that it still runs after an earlier component has failed.
            ok = RunOne (out, effect, input, output) && ok;
        }
        catch (const std::exception& error)
        {
            // An exception fails only this component; the loop goes on with the next one.
            out << "  failed: " << error.what() << '\n';
            ok = false;
        }
    }
    return ok;
}
