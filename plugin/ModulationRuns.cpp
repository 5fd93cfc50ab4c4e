#include "PluginProcessor.h"

#include <algorithm>

#if JUCE_USE_SSE_INTRINSICS
 #include <xmmintrin.h>
#endif

#if (defined (__GNUC__) || defined (__clang__)) && defined (__x86_64__)
 #include <immintrin.h>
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

namespace
{
constexpr int ringMask = VelmoraAudioProcessor::ringMask;

// The first of the four cells the read of `call` interpolates: one nearer
// than its whole k behind that call's write position, w - call.
inline int firstCellOf (const ModulationRun& run, int line, int w, int call) noexcept
{
    return (w - call + run.whole[line][call] - 1) & ringMask;
}

// The reads of calls `call` to `call + count - 1`, one at a time, as
// modulatedRead makes them.
inline void readEachAhead (ModulationRun& run, int line, const float* ring, int w, int call, int count) noexcept
{
    for (const int end = call + count; call < end; ++call)
    {
        const float* cells = ring + firstCellOf (run, line, w, call);
        run.values[line][call] = VelmoraAudioProcessor::catmullRom (cells[0], cells[1], cells[2], cells[3],
                                                                    run.fraction[line][call], run.squared[line][call],
                                                                    run.cubed[line][call]);
    }
}

#if JUCE_USE_SSE_INTRINSICS
// Four calls' reads: each call's four cells lie side by side, so four loads
// and a transpose give the cells by neighbour; the cubic runs lane by lane.
forcedinline void readFourAhead (ModulationRun& run, int line, const float* ring, int w, int call) noexcept
{
    __m128 c0 = _mm_loadu_ps (ring + firstCellOf (run, line, w, call));
    __m128 c1 = _mm_loadu_ps (ring + firstCellOf (run, line, w, call + 1));
    __m128 c2 = _mm_loadu_ps (ring + firstCellOf (run, line, w, call + 2));
    __m128 c3 = _mm_loadu_ps (ring + firstCellOf (run, line, w, call + 3));
    _MM_TRANSPOSE4_PS (c0, c1, c2, c3);

    _mm_storeu_ps (run.values[line] + call,
                   VelmoraAudioProcessor::catmullRom (c0, c1, c2, c3, _mm_loadu_ps (run.fraction[line] + call),
                                                      _mm_loadu_ps (run.squared[line] + call),
                                                      _mm_loadu_ps (run.cubed[line] + call)));
}
#endif

// One line's reads for the whole run.
void readLineAhead (ModulationRun& run, int line, const float* ring, int w) noexcept
{
    int call = 0;

   #if JUCE_USE_SSE_INTRINSICS
    for (; call + 4 <= run.length; call += 4)
        readFourAhead (run, line, ring, w, call);
   #endif

    readEachAhead (run, line, ring, w, call, run.length - call);
}

#if (defined (__GNUC__) || defined (__clang__)) && defined (__x86_64__)
// Eight cells from `first` up, in the opposite order.
__attribute__ ((target ("avx2"), always_inline)) inline __m256 eightCellsTurnedRound (const float* first) noexcept
{
    return _mm256_permutevar8x32_ps (_mm256_loadu_ps (first), _mm256_setr_epi32 (7, 6, 5, 4, 3, 2, 1, 0));
}

// One line's reads for the whole run, eight calls at once. The modulation
// moves slowly, so eight calls mostly share one whole k; their first cells
// then lie one below the other, and each neighbour is one load of eight
// cells, turned round. Blocks whose k changes, or whose cells would run past
// the mirrored ones at the ring's end, take two transposes. No FMA here:
// every product rounds on its own, as in catmullRom.
__attribute__ ((target ("avx2"))) void readLineAheadAvx2 (ModulationRun& run, int line, const float* ring, int w) noexcept
{
    int call = 0;

    for (; call + 8 <= run.length; call += 8)
    {
        const __m256i whole = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (run.whole[line] + call));
        const __m256i firstWhole = _mm256_set1_epi32 (run.whole[line][call]);
        const bool sameWhole = _mm256_movemask_epi8 (_mm256_cmpeq_epi32 (whole, firstWhole)) == -1;
        const int lowest = firstCellOf (run, line, w, call + 7);   // the last call's, one below the one before

        if (! sameWhole || lowest + 7 + 3 >= VelmoraAudioProcessor::ringCapacity + VelmoraAudioProcessor::ringMirrorCells)
        {
            readFourAhead (run, line, ring, w, call);
            readFourAhead (run, line, ring, w, call + 4);
            continue;
        }

        const float* cells = ring + lowest;
        _mm256_storeu_ps (run.values[line] + call,
                          VelmoraAudioProcessor::catmullRom (eightCellsTurnedRound (cells), eightCellsTurnedRound (cells + 1),
                                                             eightCellsTurnedRound (cells + 2), eightCellsTurnedRound (cells + 3),
                                                             _mm256_loadu_ps (run.fraction[line] + call),
                                                             _mm256_loadu_ps (run.squared[line] + call),
                                                             _mm256_loadu_ps (run.cubed[line] + call)));
    }

    for (; call + 4 <= run.length; call += 4)
        readFourAhead (run, line, ring, w, call);

    readEachAhead (run, line, ring, w, call, run.length - call);
}
#endif
} // namespace

// A line read with the delay and depth its positions were worked out for,
// whose cells all lie further back than anything the run will write to its
// ring, reads the same values now as it would call by call: they are read
// for the whole run at once, the interpolation vectorised over the calls.
void VelmoraAudioProcessor::readAhead (int channel) noexcept
{
    auto& run = modulationRuns[channel];
    run.linesReadAhead = 0;
    const int length = run.length;
    [[maybe_unused]] const bool eightLanes = ModulationRun::usesAvx2();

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

        const float* ring = delayBuffers[channel].rings[line];
        const int w = delayBuffers[channel].writeIndex[line];

       #if (defined (__GNUC__) || defined (__clang__)) && defined (__x86_64__)
        if (eightLanes)
            readLineAheadAvx2 (run, line, ring, w);
        else
       #endif
            readLineAhead (run, line, ring, w);

        run.linesReadAhead |= 1u << line;
    }
}

// A reverb reads the same lines, with delays from the same table entries, in
// every sample. So a channel whose tables have not changed since its last
// run reads this run exactly the lines it read then (the run's lines, bar the
// pre-delay's), with the delays their reads were made ahead for. When every
// one of them was read ahead, the whole run can take its reads from the run.
bool VelmoraAudioProcessor::readAheadCoversRun (int channel) const noexcept
{
    const auto& run = modulationRuns[channel];
    const unsigned int reverbLines = linesToRunAhead[channel] & ~(1u << preDelayLine);

    if (! (linesKnown[channel] && run.length > 0 && reverbLines != 0 && (reverbLines & ~run.linesReadAhead) == 0))
        return false;

    for (int line = 0; line < numDelayLines; ++line)
        if (delayTimes[line][channel] != delaysOfLastRun[channel][line])
            return false;

    return true;
}

void VelmoraAudioProcessor::rememberLinesOfRun (int channel) noexcept
{
    for (int line = 0; line < numDelayLines; ++line)
        delaysOfLastRun[channel][line] = delayTimes[line][channel];

    linesKnown[channel] = true;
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
