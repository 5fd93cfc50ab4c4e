#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The processor as JUCE's plug-in clients make it, for the client type AAX.
inline std::unique_ptr<juce::AudioProcessor> CreateVelmoraProcessor()
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_AAX);
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}
