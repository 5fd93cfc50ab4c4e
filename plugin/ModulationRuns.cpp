#include "PluginProcessor.h"

#include <algorithm>

#if JUCE_USE_SSE_INTRINSICS
 #include <xmmintrin.h>
#endif


// The LFO of every modulated line: its phase, kept in lfoPhases between
// runs and inside the channel's ModulationRun during one. A run works out the
// lines the channel read in its previous run; any other line works out its
// own sine and joins the next run.

double VelmoraAudioProcessor::nextPlainLfoSine (int line, int channel) noexcept
{
    auto& run = modulationRuns[channel];

    // A line that has used up the run's sines carries on from where the run
    // left its phase.
    if (run.length > 0 && run.cursor[line] == run.length)
    {
        lfoPhases[line][channel] = run.phases[line][run.length];
        run.cursor[line] = run.length + 1;
    }

    run.linesCalled |= 1u << line;

    float& phase = lfoPhases[line][channel];
    const double sine = std::sin (static_cast<double> (phase));
    phase = wrappedPhase (phase + lfoIncrements[line][channel]);
    return sine;
}

// Kept out of line so that the ready read stays small where it is inlined.
float VelmoraAudioProcessor::modulatedReadWorkedOut (int line, int channel, float d) noexcept
{
    auto& run = modulationRuns[channel];
    const int call = run.cursor[line];
    float depth;
    double sine;

    if (call < run.length)
    {
        run.cursor[line] = call + 1;
        depth = run.depth;
        sine = run.sines[line][call];
    }
    else
    {
        depth = valueOf (*modulationAmp);
        sine = nextPlainLfoSine (line, channel);
    }

    run.lastDelay[line] = d;
    run.lastDepth[line] = depth;

    const auto swing = static_cast<float> (sine * static_cast<double> (depth));
    const float position = swing + d;

    const int k = floorToInt (position);
    const float f = position - static_cast<float> (k);
    const float* cells = delayBuffers[channel].rings[line] + ((delayBuffers[channel].writeIndex[line] + k - 1) & ringMask);

    return catmullRom (cells[0], cells[1], cells[2], cells[3], f, f * f, f * f * f);
}

void VelmoraAudioProcessor::startModulationRun (int channel, int length) noexcept
{
    auto& run = modulationRuns[channel];
    run.length = 0;
    run.linesReadAhead = 0;

    if (! fastPath)
        return;

    run.depth = valueOf (*modulationAmp);

    float phases[ModulationRun::lanes] {};
    float increments[ModulationRun::lanes] {};

    for (int line = 0; line < numDelayLines; ++line)
    {
        phases[line] = lfoPhases[line][channel];
        increments[line] = lfoIncrements[line][channel];
    }

    // Phases or increments the run does not cover leave it empty, and
    // every read then works out its own modulation.
    if (linesToRunAhead[channel] != 0 && run.fill (linesToRunAhead[channel], phases, increments, length))
        readAhead (channel);
}

// One line's reads for the whole run, as catmullRom makes them call by call.
void VelmoraAudioProcessor::readLineAhead (ModulationRun& run, int line, const float* ring, int w) noexcept
{
    const int length = run.length;
    const int* whole = run.whole[line];
    const auto cellsOf = [&] (int call) { return ring + ((w - call + whole[call] - 1) & ringMask); };

    float* values = run.values[line];
    const float* f = run.fraction[line];
    const float* f2 = run.squared[line];
    const float* f3 = run.cubed[line];
    int call = 0;

   #if JUCE_USE_SSE_INTRINSICS
    // Four calls at once: each call's four cells are side by side, so four
    // loads and a transpose give the cells by neighbour.
    for (; call + 4 <= length; call += 4)
    {
        __m128 c0 = _mm_loadu_ps (cellsOf (call));
        __m128 c1 = _mm_loadu_ps (cellsOf (call + 1));
        __m128 c2 = _mm_loadu_ps (cellsOf (call + 2));
        __m128 c3 = _mm_loadu_ps (cellsOf (call + 3));
        _MM_TRANSPOSE4_PS (c0, c1, c2, c3);

        _mm_storeu_ps (values + call, catmullRom (c0, c1, c2, c3, _mm_loadu_ps (f + call), _mm_loadu_ps (f2 + call),
                                                  _mm_loadu_ps (f3 + call)));
    }
   #endif

    for (; call < length; ++call)
    {
        const float* cells = cellsOf (call);
        values[call] = catmullRom (cells[0], cells[1], cells[2], cells[3], f[call], f2[call], f3[call]);
    }
}

// A line read with the delay and depth its positions were worked out for,
// whose cells all lie further back than anything the run will write to its
// ring, reads the same values now as it would call by call: they are read
// for the whole run at once, the interpolation vectorised over the calls.
void VelmoraAudioProcessor::readAhead (int channel) noexcept
{
    auto& run = modulationRuns[channel];
    run.linesReadAhead = 0;
    const int length = run.length;

    for (int line = 0; line < numDelayLines; ++line)
    {
        if (run.cursor[line] != 0 || ! (run.readDelay[line] == run.readDelay[line])
            || run.readDepth[line] != run.depth)
            continue;

        // Call n writes the cell n behind the run's first write position
        // and reads from whole - 1 to whole + 2 behind its own: the reads
        // must stay clear of the run's writes without wrapping round to them.
        // Every whole lies within the swing of the delay; two samples of
        // margin cover the rounding.
        const float swing = std::abs (run.depth);
        const float nearest = run.readDelay[line] - swing - 2.0f;
        const float farthest = run.readDelay[line] + swing + 2.0f;

        if (! (nearest - 1.0f > static_cast<float> (length)
               && farthest + 2.0f + static_cast<float> (length) < static_cast<float> (ringMask)))
            continue;

        readLineAhead (run, line, delayBuffers[channel].rings[line], delayBuffers[channel].writeIndex[line]);
        run.linesReadAhead |= 1u << line;
    }
}

// A reverb reads the same lines with the same delays in every sample, so a
// channel whose tables have not changed since its last run reads this run
// exactly the lines it read then (the run's lines, bar the pre-delay's). When
// every one of them was read ahead, the whole run can take its reads from
// the run.
bool VelmoraAudioProcessor::readAheadCoversRun (int channel) const noexcept
{
    const auto& run = modulationRuns[channel];
    const unsigned int reverbLines = linesToRunAhead[channel] & ~(1u << preDelayLine);

    return linesKnown[channel] && run.length > 0 && reverbLines != 0 && (reverbLines & ~run.linesReadAhead) == 0;
}

void VelmoraAudioProcessor::finishModulationRun (int channel) noexcept
{
    auto& run = modulationRuns[channel];
    unsigned int called = run.linesCalled;

    if (run.length > 0)
    {
        for (int line = 0; line < numDelayLines; ++line)
        {
            if (run.cursor[line] <= run.length)
            {
                lfoPhases[line][channel] = run.phases[line][run.cursor[line]];

                if (run.cursor[line] > 0)
                    called |= 1u << line;
            }
        }

        run.length = 0;
    }

    run.linesCalled = 0;
    linesToRunAhead[channel] = called;
}
