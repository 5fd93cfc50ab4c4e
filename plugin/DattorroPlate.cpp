#include "PluginProcessor.h"

float VelmoraAudioProcessor::Dattorro (float x, int)
{
    return x;
}
