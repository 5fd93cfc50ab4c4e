#pragma once

#include "AAX_IString.h"
#include "AAX_Result.h"

// What a proxy answers when the host interface version an operation needs
// is missing: the fixed result, and a defined value in every output it was
// handed (zero, null, false or the empty text), so that no caller goes on to
// read memory the host never wrote.
inline void AAX_ClearOutput (AAX_IString* text)
{
    if (text != nullptr)
        text->Set ("");
}

template <class T>
void AAX_ClearOutput (T* value)
{
    if (value != nullptr)
        *value = T {};
}

template <class... Outputs>
AAX_Result AAX_AnswerMissingInterface (AAX_Result result, Outputs*... outputs)
{
    (AAX_ClearOutput (outputs), ...);
    return result;
}
