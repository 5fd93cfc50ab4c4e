#include "AAX_CHostServices.h"

#include "AAX_VHostServices.h"

#include <cstdarg>
#include <cstdio>

namespace
{
// Set and cleared at start-up and shut-down, which the host makes from one
// thread before and after all other use.
AAX_VHostServices* sHostServices = nullptr;
} // namespace

void AAX_CHostServices::Set (IACFUnknown* hostUnknown)
{
    if (hostUnknown != nullptr)
    {
        if (sHostServices == nullptr)
            sHostServices = new AAX_VHostServices (hostUnknown);
    }
    else if (sHostServices != nullptr)
    {
        delete sHostServices;
        sHostServices = nullptr;
    }
}

AAX_Result AAX_CHostServices::Trace (AAX_ETracePriorityHost priority, const char* format, ...)
{
    if (sHostServices == nullptr)
        return resultSuccess;

    if (format == nullptr)
        return resultBadArgument;

    char text[512];
    va_list arguments;
    va_start (arguments, format);
    std::vsnprintf (text, sizeof (text), format, arguments);
    va_end (arguments);

    return sHostServices->Trace (priority, text);
}
