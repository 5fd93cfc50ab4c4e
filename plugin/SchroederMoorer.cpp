#include "PluginProcessor.h"

float VelmoraAudioProcessor::SchroederReverb (float x, int) { return x; }
float VelmoraAudioProcessor::MoorerReverb (float x, int) { return x; }
