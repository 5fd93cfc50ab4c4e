/*
 * Holds text the plug-in writes through the AAX_IString interface, for the host to read back as a
 * std::string.
 */
#pragma once

#include "AAX_IString.h"

#include <string>

// The host's own string for the texts the plug-in writes into.
class HostString final : public AAX_IString
{
public:
    HostString() = default;
    explicit HostString (std::string text) : mText (std::move (text)) {}

    uint32_t Length() const override { return uint32_t (mText.size()); }
    uint32_t MaxLength() const override { return 0xFFFFFFFEu; }
    // The pointer stays valid only until the next Set or assignment.
    const char* Get() const override { return mText.c_str(); }
    // Null is stored as empty text.
    void Set (const char* text) override { mText = text != nullptr ? text : ""; }

    HostString& operator= (const AAX_IString& other) override
    {
        // Assigning a string to itself does nothing.
        if (&other != this)
            Set (other.Get());
        return *this;
    }

    HostString& operator= (const char* text) override
    {
        Set (text);
        return *this;
    }

    const std::string& Text() const { return mText; }

private:
    std::string mText;
};
