#pragma once

#include "HostChunk.h"
#include "HostEffectInstance.h"

#include <juce_core/juce_core.h>

#include <string>

// A preset as the host stand-in keeps it: one chunk of an instance (its ID,
// version, name and data), marked with the ID of the effect it came from.
// The file is checksummed, so that a damaged one is refused rather than
// half restored.
struct Preset
{
    std::string effectID;
    HostChunk chunk;
};

// The controls chunk, which every plug-in of this format keeps.
constexpr AAX_CTypeID controlsChunkID = 0x656C636B; // 'elck'

// Throws std::runtime_error saying why the file is not a preset or is damaged.
Preset ReadPresetFile (const std::string& path);

// The preset as the bytes of its file.
juce::MemoryBlock PresetFileBytes (const Preset& preset);

// The instance's chunk of that ID, as a host saves it. Throws
// std::runtime_error when the plug-in does not give it.
HostChunk SaveChunkOf (HostEffectInstance& instance, AAX_CTypeID chunkID);

// Restores the preset's chunk into the instance, as a host loads a preset.
// Throws std::invalid_argument when the preset is of another effect, holds a
// chunk the instance does not keep, or the instance refuses it.
void RestorePreset (HostEffectInstance& instance, const std::string& effectID, const Preset& preset);
