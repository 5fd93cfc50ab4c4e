#pragma once

// A stream into an open file descriptor, buffered, that keeps the first
// error the system gave: writing stops there, and the error's errno says
// why the file cannot be written (a full disk, a size limit, a closed pipe).

#include <juce_core/juce_core.h>

#include <vector>

class DescriptorOutputStream : public juce::OutputStream
{
public:
    // Writes into `descriptor`, which must stay open as long as this lives.
    explicit DescriptorOutputStream (int descriptor);
    ~DescriptorOutputStream() override;

    void flush() override;
    bool setPosition (juce::int64 position) override;
    juce::int64 getPosition() override { return mPosition; }
    bool write (const void* data, size_t size) override;

    // The errno of the first write that failed; 0 while none did.
    int Error() const { return mError; }

private:
    bool WriteOut (const char* data, size_t size);

    const int mDescriptor;
    std::vector<char> mBuffer;
    juce::int64 mPosition = 0;
    int mError = 0;
};
