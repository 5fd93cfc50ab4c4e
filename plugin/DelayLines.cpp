/*
 * Turns every delay-line primitive into a pass-through: each returns its input x untouched,
 * ignoring line, channel, delay and gain, so no ring is written or read.
 */
#include "PluginProcessor.h"

float VelmoraAudioProcessor::delay (int, int, float x, float) { return x; }
float VelmoraAudioProcessor::feedbackComb (int, int, float x, float, float) { return x; }
float VelmoraAudioProcessor::allPass (int, int, float x, float, float) { return x; }
float VelmoraAudioProcessor::feedbackCombMoorer (int, int, float x, float, float) { return x; }
float VelmoraAudioProcessor::earlyReflectionsMoorer (int, int, float x) { return x; }
// Both the nested all-pass and the buffer clear do nothing.
void VelmoraAudioProcessor::nestedAllPass2 (int, int, float, float, int) {}
void VelmoraAudioProcessor::emptyDelayBuffers() {}
