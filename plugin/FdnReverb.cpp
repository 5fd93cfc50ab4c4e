#include "PluginProcessor.h"

float VelmoraAudioProcessor::FDN (float x, int)
{
    return x;
}
