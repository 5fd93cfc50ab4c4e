#include "VelmoraMessageThread.h"

#include <exception>

namespace juce
{
// JUCE's Linux message loop, one round: dispatches the next message or X
// event, waiting for one unless told to return.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// The name fits the 15 characters Linux keeps of a thread's name.
VelmoraMessageThread::VelmoraMessageThread() : juce::Thread ("Velmora message")
{
    // Without a thread nothing is handed over: the callers' own thread
    // stands in, as it did before there was one.
    if (startThread())
        started.wait();
}

VelmoraMessageThread::~VelmoraMessageThread()
{
    if (! isThreadRunning())
        return;

    // Asked through the loop itself, which also wakes it from its wait.
    juce::MessageManager::callAsync ([this] { signalThreadShouldExit(); });
    waitForThreadToExit (-1);
}

bool VelmoraMessageThread::CallerRunsMessageLoop()
{
    return juce::MessageManager::existsAndIsCurrentThread()
           && dynamic_cast<VelmoraMessageThread*> (juce::Thread::getCurrentThread()) == nullptr;
}

void VelmoraMessageThread::Call (const std::function<void()>& work)
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr)
    {
        work();
        return;
    }

    struct Handover
    {
        const std::function<void()>& work;
        std::exception_ptr error;
    } handover { work, {} };

    messageManager->callFunctionOnMessageThread (
        [] (void* data) -> void*
        {
            auto& h = *static_cast<Handover*> (data);
            try
            {
                h.work();
            }
            catch (...)
            {
                h.error = std::current_exception();
            }
            return nullptr;
        },
        &handover);

    if (handover.error)
        std::rethrow_exception (handover.error);
}

void VelmoraMessageThread::run()
{
    // JUCE's GUI side lives and dies on this thread, so its singletons
    // (desktop, timers, the X connection) are made and deleted where their
    // messages are handled.
    const juce::ScopedJuceInitialiser_GUI juceGUI;
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    started.signal();

    while (! threadShouldExit())
        juce::dispatchNextMessageOnSystemQueue (false);
}
