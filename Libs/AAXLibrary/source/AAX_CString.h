#pragma once

#include "AAX_IString.h"

#include <string>

// The string behind AAX_IString, and the layer's own text values. It also
// carries the layer's number formatting and parsing, always in the C locale.
class AAX_CString : public AAX_IString
{
public:
    AAX_CString() = default;
    AAX_CString (const char* text);          // null gives the empty string
    AAX_CString (const AAX_CString& other);
    AAX_CString (const AAX_IString& other);
    ~AAX_CString() override;

    uint32_t Length() const override;
    uint32_t MaxLength() const override;
    const char* Get() const override;
    void Set (const char* text) override;  // null gives the empty string
    AAX_CString& operator= (const AAX_IString& other) override;
    AAX_CString& operator= (const char* text) override;
    AAX_CString& operator= (const AAX_CString& other);

    const char* CString() const { return Get(); }
    void Clear();

    // Removes up to `length` bytes from `pos`; a position past the end removes nothing.
    AAX_CString& Erase (uint32_t pos, uint32_t length);

    // Appends `value` in fixed-point notation with `precision` decimals.
    AAX_CString& AppendNumber (double value, int precision);

    // Reads a number from the start of the text, as a stream would. On
    // failure stores 0 and answers false.
    bool ToDouble (double* value) const;

    // Reads the whole text as one number, as ToDouble does, but answers false
    // (storing 0) when anything but blanks follows it: 40abc, 0x20 and 0.05s
    // are not numbers.
    bool ToNumber (double* value) const;

    // Sets `out` to at most `length` bytes from `pos`; empty when `pos` lies
    // past the end.
    void SubString (uint32_t pos, uint32_t length, AAX_IString* out) const;

    bool operator== (const AAX_CString& other) const;
    bool operator!= (const AAX_CString& other) const;

    // The byte at `index`, which must be below Length().
    char& operator[] (uint32_t index);
    const char& operator[] (uint32_t index) const;

private:
    std::string mText;
};
