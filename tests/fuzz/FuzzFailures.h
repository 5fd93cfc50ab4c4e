// What fails a fuzz run of code built on JUCE: a message on standard error
// and an abort, which libFuzzer reports with the input that did it; and
// JUCE's own assertions, which would otherwise only be logged.
#pragma once

#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstdlib>
#include <string>

[[noreturn]] inline void fail (const std::string& what)
{
    std::fprintf (stderr, "%s\n", what.c_str());
    std::abort();
}

// Once, before the first input: JUCE's assertions fail the run from then on.
inline void FailOnAssertions()
{
    class AssertionsFail : public juce::Logger
    {
        void logMessage (const juce::String& message) override
        {
            if (message.startsWith ("JUCE Assertion failure"))
                fail (message.toStdString());
        }
    };

    // Current until the process ends, so never destroyed.
    [[maybe_unused]] static auto* const assertionsFail = []
    {
        auto* logger = new AssertionsFail();
        juce::Logger::setCurrentLogger (logger);
        return logger;
    }();
}
