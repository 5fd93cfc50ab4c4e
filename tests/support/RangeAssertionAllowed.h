#pragma once

#include <juce_core/juce_core.h>

// While it lives, JUCE's range assertion (which a host writing a value that
// is not a number trips in debug builds) is not counted as a failure; every
// other message goes on to the logger that was current.
class RangeAssertionAllowed : public juce::Logger
{
public:
    RangeAssertionAllowed() : previous (juce::Logger::getCurrentLogger()) { juce::Logger::setCurrentLogger (this); }
    ~RangeAssertionAllowed() override { juce::Logger::setCurrentLogger (previous); }

private:
    void logMessage (const juce::String& message) override
    {
        if (! message.contains ("juce_NormalisableRange.h") && previous != nullptr)
            previous->writeToLog (message);
    }

    juce::Logger* const previous;
};
