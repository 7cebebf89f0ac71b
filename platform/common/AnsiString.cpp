/*
 * Holds text as bytes; a null pointer gives an empty string.
 */
#include "AnsiString.h"

AnsiString::AnsiString(const char* text) : bytes_(text != nullptr ? text : "") {}

AnsiString& AnsiString::operator+=(const AnsiString& other)
{
    bytes_ += other.bytes_;
    return *this;
}
