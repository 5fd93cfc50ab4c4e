#pragma once

#include <juce_core/juce_core.h>

#include <string>

// The file a command-line path names, relative to the working folder.
juce::File FileAt (const std::string& path);

// The same, for a file to read: throws std::runtime_error when there is no
// such file or it is a folder, a pipe or a device, whose reading would wait
// for a writer or never end.
juce::File RegularFileAt (const std::string& path);

// The file a path to write ends at, links followed: the file itself when it
// exists, else the file of that name in the folder the rest of the path
// leads to. Two paths name the same file when these are equal.
juce::File ResolvedFileAt (const std::string& path);
