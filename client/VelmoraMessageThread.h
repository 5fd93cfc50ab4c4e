#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// JUCE's message loop on a thread of the plug-in's own, for hosts that run
// none of it: the editor's painting, its timers and every asynchronous JUCE
// call happen here. The thread starts JUCE's GUI side, takes the message
// thread's place and dispatches until it is stopped, then shuts JUCE's GUI
// side down again on itself. GUI objects share one through a
// juce::SharedResourcePointer: the first starts it, the last stops it.
class VelmoraMessageThread final : private juce::Thread
{
public:
    // Returns once the thread is JUCE's message thread.
    VelmoraMessageThread();

    // Returns once the thread has ended.
    ~VelmoraMessageThread() override;

    // True when the calling thread is JUCE's message thread and not one of
    // ours: whoever made it so runs the message loop.
    static bool CallerRunsMessageLoop();

    // Runs `work` on JUCE's message thread and returns once it is done; on
    // the message thread itself, or while JUCE has no message manager, at
    // once. What `work` throws is thrown here.
    static void Call (const std::function<void()>& work);

private:
    void run() override;

    juce::WaitableEvent started;
};
