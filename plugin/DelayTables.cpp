/*
 * Leaves the delay-time and gain tables as they are, since the setter does nothing.
 */
#include "PluginProcessor.h"

void VelmoraAudioProcessor::setDelayTimesAndGainValues() {}
