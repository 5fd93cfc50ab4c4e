#pragma once

#include <cstdint>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

// The calls a host object received, one line each, such as
// PostPacket(3, 01 00 00 00). Texts are quoted, null pointers show as null.
class CallLog
{
public:
    template <class... Arguments>
    void Record (const char* operation, const Arguments&... arguments)
    {
        std::ostringstream line;
        line << operation << '(';
        [[maybe_unused]] const char* separator = "";
        ((line << separator << Format (arguments), separator = ", "), ...);
        line << ')';
        Add (line.str());
    }

    void Add (const std::string& line);
    std::vector<std::string> Entries() const;
    std::string Last() const;
    size_t Size() const;
    void Clear();

    // How values appear in a line.
    static std::string Format (const char* text);
    static std::string Format (double value);
    static std::string Format (float value) { return Format (double (value)); }
    static std::string Format (const void* pointer);
    static std::string Format (const std::string& alreadyFormatted) { return alreadyFormatted; }

    template <class Integer>
    static std::string Format (Integer value)
    {
        return std::to_string (value);
    }

    // Bytes as two hexadecimal digits each, separated by blanks.
    static std::string Bytes (const void* data, uint32_t size);

private:
    mutable std::mutex mLock;
    std::vector<std::string> mLines;
};
