#include "PluginProcessor.h"

float VelmoraAudioProcessor::Gardner (float x, int)
{
    return x;
}
