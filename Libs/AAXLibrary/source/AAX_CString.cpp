/*
 * Wraps a std::string; a null pointer sets it empty. Numbers are formatted and parsed through
 * streams imbued with the classic locale, so the decimal point is '.' whatever the global locale
 * is.
 */
#include "AAX_CString.h"

#include <cstring>
#include <iomanip>
#include <locale>
#include <sstream>

AAX_CString::AAX_CString (const char* text)
{
    Set (text);
}

AAX_CString::AAX_CString (const AAX_CString& other)
    : AAX_IString(),
      mText (other.mText)
{
}

AAX_CString::AAX_CString (const AAX_IString& other)
{
    Set (other.Get());
}

AAX_CString::~AAX_CString() = default;

uint32_t AAX_CString::Length() const
{
    return static_cast<uint32_t> (mText.size());
}

uint32_t AAX_CString::MaxLength() const
{
    return 0xFFFFFFFEu;
}

const char* AAX_CString::Get() const
{
    return mText.c_str();
}

void AAX_CString::Set (const char* text)
{
    if (text == nullptr)
        mText.clear();
    else
        mText.assign (text);
}

AAX_CString& AAX_CString::operator= (const AAX_IString& other)
{
    // Guards self-assignment through the base-class reference.
    if (&other != this)
        Set (other.Get());
    return *this;
}

AAX_CString& AAX_CString::operator= (const char* text)
{
    Set (text);
    return *this;
}

AAX_CString& AAX_CString::operator= (const AAX_CString& other)
{
    mText = other.mText;
    return *this;
}

void AAX_CString::Clear()
{
    mText.clear();
}

AAX_CString& AAX_CString::Erase (uint32_t pos, uint32_t length)
{
    // Called with host-supplied positions: one past the end must not throw.
    if (pos < mText.size())
        mText.erase (pos, length);
    return *this;
}

AAX_CString& AAX_CString::AppendNumber (double value, int precision)
{
    std::ostringstream stream;
    stream.imbue (std::locale::classic());
    // Example: AppendNumber(2.5, 2) appends "2.50".
    stream << std::fixed << std::setprecision (precision) << value;
    mText += stream.str();
    return *this;
}

namespace
{
// A number read as a stream reads it, in the C locale; with `whole` only
// blanks may follow it.
bool ReadNumber (const std::string& text, bool whole, double* value)
{
    std::istringstream stream (text);
    stream.imbue (std::locale::classic());

    double parsed = 0.0;
    bool ok = static_cast<bool> (stream >> parsed);
    if (ok && whole)
        ok = (stream >> std::ws).eof();

    if (value != nullptr)
        *value = ok ? parsed : 0.0;

    return ok;
}
} // namespace

bool AAX_CString::ToDouble (double* value) const
{
    return ReadNumber (mText, false, value);
}

bool AAX_CString::ToNumber (double* value) const
{
    return ReadNumber (mText, true, value);
}

void AAX_CString::SubString (uint32_t pos, uint32_t length, AAX_IString* out) const
{
    if (out == nullptr)
        return;

    // substr caps the length at the end of the text.
    out->Set (pos < mText.size() ? mText.substr (pos, length).c_str() : "");
}

bool AAX_CString::operator== (const AAX_CString& other) const
{
    return std::strcmp (Get(), other.Get()) == 0;
}

bool AAX_CString::operator!= (const AAX_CString& other) const
{
    return ! (*this == other);
}

char& AAX_CString::operator[] (uint32_t index)
{
    // No bounds check is made here.
    return mText[index];
}

const char& AAX_CString::operator[] (uint32_t index) const
{
    return mText[index];
}
