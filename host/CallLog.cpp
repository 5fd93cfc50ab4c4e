/*
 * Keeps the lines host objects log behind one mutex, so several threads may add and read at once.
 * It also renders argument values for those lines: strings are quoted, and null pointers and null
 * byte buffers show as null.
 */
#include "CallLog.h"

#include <cstdio>

void CallLog::Add (const std::string& line)
{
    const std::lock_guard<std::mutex> hold (mLock);
    mLines.push_back (line);
}

std::vector<std::string> CallLog::Entries() const
{
    const std::lock_guard<std::mutex> hold (mLock);
    return mLines;
}

std::string CallLog::Last() const
{
    const std::lock_guard<std::mutex> hold (mLock);
    // An empty log answers an empty string rather than failing.
    return mLines.empty() ? std::string() : mLines.back();
}

size_t CallLog::Size() const
{
    const std::lock_guard<std::mutex> hold (mLock);
    return mLines.size();
}

void CallLog::Clear()
{
    const std::lock_guard<std::mutex> hold (mLock);
    mLines.clear();
}

std::string CallLog::Format (const char* text)
{
    return text == nullptr ? std::string ("null") : '"' + std::string (text) + '"';
}

std::string CallLog::Format (double value)
{
    char text[32];
    // Seventeen significant digits give back the exact double, so 0.1 shows as
    // 0.10000000000000001.
    std::snprintf (text, sizeof (text), "%.17g", value);
    return text;
}

std::string CallLog::Format (const void* pointer)
{
    if (pointer == nullptr)
        return "null";

    char text[32];
    std::snprintf (text, sizeof (text), "%p", pointer);
    return text;
}

std::string CallLog::Bytes (const void* data, uint32_t size)
{
    if (data == nullptr)
        return "null";

    std::string text;
    const auto* bytes = static_cast<const uint8_t*> (data);
    for (uint32_t i = 0; i < size; ++i)
    {
        char pair[4];
        // Each byte after the first gets a leading blank, so the four bytes 1, 0, 0, 0 give 01 00
        // 00 00; a size of 0 gives an empty string.
        std::snprintf (pair, sizeof (pair), i == 0 ? "%02X" : " %02X", bytes[i]);
        text += pair;
    }
    return text;
}
