/*
 * Computes the numbers the editor's labels show: delay markup from seconds and sample rate,
 * fixed-decimal text, decibels, straight-line fits of reverb time and loop gains against the Time
 * knob, and biquad coefficients. Each fit is a Line with slope k and offset c, evaluated by
 * valueOn. reverbTimeSeconds and fdnLoopGain check their indices first and return nothing when one
 * is out of range; gardnerLoopGainForTime clamps the index instead.
 */
#include "EditorFormulas.h"

#include <cmath>

namespace EditorFormulas
{
// Ex: 966 gives "z^{-966}".
juce::String delayMarkup (int samples)
{
    return "z^{-" + juce::String (samples) + "}";
}

juce::String delayMarkup (int sampleRate, double seconds)
{
    // The cast truncates toward zero: 44100 × 0.0083 = 366.03 gives "z^{-366}".
    return delayMarkup (static_cast<int> (static_cast<double> (sampleRate) * seconds));
}

juce::String fixed (double value, int decimals)
{
    return juce::String (value, decimals);
}

float decibelsForGain (double linearGain)
{
    const auto decibels = static_cast<float> (20.0 * std::log10 (linearGain));
    // A gain of 0 gives minus infinity and shows as -96. A gain of 0.0001 gives exactly -80, which
    // is not below -80 and so stays -80. A gain of 0.5 gives about -6.02.
    return decibels < -80.0f ? -96.0f : decibels;
}

namespace
{
    // Reverb time = Time x k + c, one line per algorithm (rows) and variant.
    struct Line
    {
        float k, c;
    };

    // Indexed [algorithm][variant]. Ex: Schroeder with eight combs at Time 1.0 gives 3.3 + 0.7 =
    // 4.0 s.
    constexpr Line reverbTimeLines[5][3] = {
        { { 2.82f, 0.62f }, { 2.83f, 0.66f }, { 3.3f, 0.7f } },    // Schroeder: four, six, eight combs
        { { 3.55f, 0.91f }, { 3.55f, 0.91f }, { 3.55f, 0.91f } },  // Moorer: the same for every room
        { { 4.42f, 1.4f }, { 3.41f, 1.38f }, { 3.81f, 1.29f } },   // FDN: Stautner, Hadamard, Householder
        { { 2.71f, 0.78f }, { 2.7f, 0.76f }, { 2.65f, 0.75f } },   // Dattorro: no, soft, hard damping
        { { 0.51f, 0.45f }, { 1.34f, 0.6f }, { 3.72f, 0.9f } },    // Gardner: small, medium, large room
    };

    // One line per FDN variant. Ex: Hadamard at Time 1.0 gives 0.15 + 0.28 = 0.43.
    constexpr Line fdnLoopGainLines[3] = { { 0.25f, 0.4f }, { 0.15f, 0.28f }, { 0.181f, 0.29f } };

    // Moorer's row index; its three entries are equal, so only the first is read.
    constexpr int moorer = 1;

    double valueOn (Line line, double time)
    {
        // The float coefficients are widened to double here, so every result carries the float
        // rounding of k and c.
        return time * static_cast<double> (line.k) + static_cast<double> (line.c);
    }

    bool isVariant (int variant)
    {
        return variant >= 0 && variant <= 2;
    }
} // namespace

std::optional<double> reverbTimeSeconds (int algorithm, int variant, double time)
{
    if (algorithm < 0 || algorithm > 4)
        return std::nullopt;

    // Moorer is answered before the variant check, so it gets a time even for a variant outside 0
    // to 2.
    if (algorithm == moorer)
        return valueOn (reverbTimeLines[moorer][0], time);

    if (! isVariant (variant))
        return std::nullopt;

    return valueOn (reverbTimeLines[algorithm][variant], time);
}

std::optional<double> fdnLoopGain (int variant, double time)
{
    if (! isVariant (variant))
        return std::nullopt;

    return valueOn (fdnLoopGainLines[variant], time);
}

double allpassGainForDiffusion (double diffusion)
{
    // Diffusion × 0.35 + 0.4. Ex: diffusion 1.0 gives about 0.75, and diffusion 0 gives about 0.4.
    return diffusion * static_cast<double> (0.7f) * 0.5 + static_cast<double> (0.4f);
}

double combGainForTime (double time)
{
    // Ex: Time 1.0 gives about -0.9, and Time 0 gives about -0.6.
    return time * static_cast<double> (-0.3f) + static_cast<double> (-0.6f);
}

double plateDecayForTime (double time)
{
    // Ex: Time 1.0 gives about 0.8.
    return time * static_cast<double> (0.5f) + static_cast<double> (0.3f);
}

double gardnerLoopGainForTime (int room, double time)
{
    constexpr Line rooms[3] = { { 0.22f, 0.25f }, { 0.4f, 0.3f }, { 0.38f, 0.3f } };
    // The room index is clamped to 0 to 2, so an index past either end uses the nearest room's
    // line. Ex: the medium room (1) at Time 1.0 gives 0.4 + 0.3 = 0.7.
    return valueOn (rooms[juce::jlimit (0, 2, room)], time);
}

BiquadLabelValues biquadLabelValues (double frequency, int sampleRate, bool highPass)
{
    const auto fs = static_cast<float> (sampleRate);
    // w0, s2 and r are floats while s and c are doubles, so the coefficients mix float and double
    // rounding.
    const auto w0 = static_cast<float> (6.283185307179586 * frequency / fs);
    const double s = std::sin (w0);
    const double c = std::cos (w0);
    const auto s2 = static_cast<float> (2.0 * s);
    // Ex: a frequency of a quarter of the sample rate gives w0 = π/2, s ≈ 1, c ≈ 0 and r = 1/3.
    // The low-pass then has b0 = b2 ≈ 0.167, b1 ≈ 0.333, a1 ≈ 0 and a2 ≈ 0.333.
    const float r = 1.0f / (s2 + 1.0f);

    BiquadLabelValues values {};
    values.b0 = 0.5 * (highPass ? 1.0 + c : 1.0 - c) * r;
    // In the low-pass b1 is 2·b0; in the high-pass b1 is negated, giving -2·b0.
    values.b1 = (highPass ? -(1.0 + c) : 1.0 - c) * r;
    values.b2 = values.b0;
    values.a1 = 2.0 * c * r;
    values.a2 = -(1.0f - s2) * r;
    return values;
}
} // namespace EditorFormulas
