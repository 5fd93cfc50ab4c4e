#pragma once

// The two ways a reverb reaches one channel's delay lines for one sample.
// The reverbs are written once against this interface; both ways run the
// same primitive arithmetic on the same rings. Included at the end of
// PluginProcessor.h.

// Call by call: every modulated read looks up, or works out, its own
// position. Any channel; one without state passes its input through.
class VelmoraAudioProcessor::CallByCallLines
{
public:
    CallByCallLines (VelmoraAudioProcessor& processorToUse, int channelToUse) noexcept
        : processor (processorToUse), channel (channelToUse)
    {
    }

    float delay (int line, float x, float d) { return processor.delay (line, channel, x, d); }
    float feedbackComb (int line, float x, float d, float g) { return processor.feedbackComb (line, channel, x, d, g); }
    float allPass (int line, float x, float d, float g) { return processor.allPass (line, channel, x, d, g); }
    float feedbackCombMoorer (int line, float x, float d, float g)
    {
        return processor.feedbackCombMoorer (line, channel, x, d, g);
    }
    float earlyReflectionsMoorer (int line, float x) { return processor.earlyReflectionsMoorer (line, channel, x); }
    void nestedAllPass2 (int line, float a, float b, int c) { processor.nestedAllPass2 (line, channel, a, b, c); }

    // The cell `offset` calls behind the line's write position.
    float cellBehind (int line, int offset) const noexcept
    {
        return processor.ringCell (line, channel, processor.delayBuffers[channel].writeIndex[line] + offset);
    }

private:
    VelmoraAudioProcessor& processor;
    const int channel;
};

// Inside a run of channel 0 or 1 in which every line the reverb reads was
// read ahead, with the delays it reads with (see readAheadCoversRun): each
// line is read once per sample, so the sample's index in the run is the
// read's index, and the read is the value already made.
class VelmoraAudioProcessor::ReadAheadLines
{
public:
    ReadAheadLines (VelmoraAudioProcessor& processorToUse, int channelToUse) noexcept
        : processor (processorToUse),
          channel (channelToUse),
          memory (processorToUse.delayBuffers[channelToUse]),
          run (processorToUse.modulationRuns[channelToUse])
    {
        jassert (hasState (channel));
    }

    void startSample (int indexInRun) noexcept { call = indexInRun; }

    float delay (int line, float x, float d) { return delayStep (memory, line, x, [&] { return read (line, d); }); }
    float feedbackComb (int line, float x, float d, float g)
    {
        return feedbackCombStep (memory, line, x, g, [&] { return read (line, d); });
    }
    float allPass (int line, float x, float d, float g)
    {
        return allPassStep (memory, line, x, g, [&] { return read (line, d); });
    }
    float feedbackCombMoorer (int line, float x, float d, float g)
    {
        return feedbackCombMoorerStep (memory, line, x, g, [&] { return read (line, d); });
    }
    float earlyReflectionsMoorer (int line, float x) { return processor.earlyReflectionsStep (memory, line, channel, x); }
    void nestedAllPass2 (int line, float a, float b, int c) { nestedAllPassStep (memory, line, a, b, c); }

    float cellBehind (int line, int offset) const noexcept
    {
        return memory.rings[line][(memory.writeIndex[line] + offset) & ringMask];
    }

    // Hands the lines' LFO phases back as if every read had been made call
    // by call.
    void finishRun (unsigned int linesOfTheRun) noexcept
    {
        for (int line = 0; line < numDelayLines; ++line)
        {
            if ((linesOfTheRun & (1u << line)) != 0)
            {
               #if JUCE_DEBUG
                jassert (readsOf[line] == run.length);   // each line once per sample
               #endif
                run.cursor[line] = run.length;
            }
        }
    }

private:
    forcedinline float read (int line, [[maybe_unused]] float d) noexcept
    {
       #if JUCE_DEBUG
        ++readsOf[line];
        jassert (d == run.readDelay[line]);
       #endif

        return run.values[line][call];
    }

    VelmoraAudioProcessor& processor;
    const int channel;
    ChannelDelayMemory& memory;
    ModulationRun& run;
    int call = 0;

   #if JUCE_DEBUG
    int readsOf[numDelayLines] {};
   #endif
};

// Runs the reverb `sample` (lines, x, index in the run) -> wet over a run,
// reading ahead where the run allows it.
template <typename Sample>
void VelmoraAudioProcessor::runAlgorithm (float* wet, int length, int channel, Sample&& sample) noexcept
{
    if (readAheadCoversRun (channel))
    {
        ReadAheadLines lines (*this, channel);

        for (int i = 0; i < length; ++i)
        {
            lines.startSample (i);
            wet[i] = sample (lines, wet[i], i);
        }

        lines.finishRun (linesToRunAhead[channel] & ~(1u << preDelayLine));
        return;
    }

    CallByCallLines lines (*this, channel);

    for (int i = 0; i < length; ++i)
        wet[i] = sample (lines, wet[i], i);
}
