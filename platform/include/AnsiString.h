#pragma once

#include <cstddef>
#include <string>

// The class library's byte string. It holds no NUL: every text enters through a
// NUL-terminated string and is copied up to its terminator.
class AnsiString
{
public:
    AnsiString() = default;
    AnsiString(const char* text);

    const char* c_str() const { return bytes_.c_str(); }
    int Length() const { return static_cast<int>(bytes_.size()); }
    bool IsEmpty() const { return bytes_.empty(); }

    AnsiString& operator+=(const AnsiString& other);
    friend AnsiString operator+(AnsiString left, const AnsiString& right) { return left += right; }
    friend bool operator==(const AnsiString&, const AnsiString&) = default;

private:
    std::string bytes_;
};
