#include "PluginProcessor.h"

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
    if (linesToRunAhead[channel] != 0)
        run.fill (linesToRunAhead[channel], phases, increments, length);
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
