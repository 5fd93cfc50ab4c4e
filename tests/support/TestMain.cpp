#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

namespace
{
// JUCE reports a failed jassert through the current logger; a test that hits
// one fails, on whichever thread it happened.
class AssertionToFailureLogger : public juce::Logger
{
    void logMessage (const juce::String& message) override
    {
        if (message.startsWith ("JUCE Assertion failure"))
            ADD_FAILURE() << message;
        else
            std::fprintf (stderr, "%s\n", message.toRawUTF8());
    }
};
} // namespace

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    AssertionToFailureLogger logger;
    juce::Logger::setCurrentLogger (&logger);

    int result = 0;
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    juce::Logger::setCurrentLogger (nullptr);
    return result;
}
