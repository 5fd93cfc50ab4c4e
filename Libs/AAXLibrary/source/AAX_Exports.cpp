/*
 * Each exported ACF entry point forwards to its AAX counterpart inside AnswerOf. AnswerOf returns
 * the callee's result, or resultUnexpectedException if anything is thrown.
 */
#include "AAX_Init.h"

// The module's only visible symbols. No exception may cross into the host:
// whatever reaches an entry point is answered with resultUnexpectedException.

namespace
{
template <class Function>
int32_t AnswerOf (Function&& function) noexcept
{
    try
    {
        // The lambda returns the AAX function's own result code unchanged.
        return function();
    }
    catch (...)
    {
        return resultUnexpectedException;
    }
}
} // namespace

// C linkage keeps the names unmangled, and default visibility keeps these symbols visible even
// where others are hidden.
#define ACF_EXPORT extern "C" __attribute__ ((visibility ("default")))

ACF_EXPORT int32_t ACFRegisterPlugin (IACFUnknown* hostUnknown, IACFPluginDefinition** definition)
{
    // The lambda captures the arguments by reference, since it runs before this function returns.
    return AnswerOf ([&] { return AAXRegisterPlugin (hostUnknown, definition); });
}

ACF_EXPORT int32_t ACFRegisterComponent (IACFUnknown* hostUnknown, uint32_t componentIndex,
                                         IACFComponentDefinition** definition)
{
    return AnswerOf ([&] { return AAXRegisterComponent (hostUnknown, componentIndex, definition); });
}

ACF_EXPORT int32_t ACFGetClassFactory (IACFUnknown* hostUnknown, const _acfUID& classID, const _acfUID& iid,
                                       void** factory)
{
    return AnswerOf ([&] { return AAXGetClassFactory (hostUnknown, classID, iid, factory); });
}

ACF_EXPORT int32_t ACFCanUnloadNow (IACFUnknown* hostUnknown)
{
    return AnswerOf ([&] { return AAXCanUnloadNow (hostUnknown); });
}

ACF_EXPORT int32_t ACFStartup (IACFUnknown* hostUnknown)
{
    return AnswerOf ([&] { return AAXStartup (hostUnknown); });
}

ACF_EXPORT int32_t ACFShutdown (IACFUnknown* hostUnknown)
{
    return AnswerOf ([&] { return AAXShutdown (hostUnknown); });
}

ACF_EXPORT int32_t ACFGetSDKVersion (uint64_t* version)
{
    return AnswerOf ([&] { return AAXGetSDKVersion (version); });
}
