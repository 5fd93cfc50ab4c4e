#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The editor's own formulas for the values its labels show. They are the
// editor's, not the engine's: several give other numbers than the
// coefficients the engine runs for the same quantity.
namespace EditorFormulas
{
// The delay-block markup "z^{-N}", N the delay in whole samples (truncated).
juce::String delayMarkup (int samples);
juce::String delayMarkup (int sampleRate, double seconds);

// A value with exactly `decimals` digits after the point ("4.00", "-96.0").
juce::String fixed (double value, int decimals);

// The output gain in decibels; anything below -80 dB (silence included)
// shows as -96.
float decibelsForGain (double linearGain);

// The reverb time in seconds that the Overview's "Reverb" block shows for an
// algorithm, variant and Time knob value; nothing for a selection outside
// the five algorithms and three variants.
std::optional<double> reverbTimeSeconds (int algorithm, int variant, double time);

// The FDN's loop gain for a variant and Time knob value; nothing for a
// variant outside 0 to 2.
std::optional<double> fdnLoopGain (int variant, double time);

double allpassGainForDiffusion (double diffusion);
double combGainForTime (double time);
double plateDecayForTime (double time);
double gardnerLoopGainForTime (int room, double time);

// The five coefficients of a biquad diagram, as its labels show them; a1 and
// a2 sit on the blocks "-a_1" and "-a_2".
struct BiquadLabelValues
{
    double b0, b1, b2, a1, a2;
};

BiquadLabelValues biquadLabelValues (double frequency, int sampleRate, bool highPass);
} // namespace EditorFormulas
