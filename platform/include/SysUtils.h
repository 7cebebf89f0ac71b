#pragma once

#include "AnsiString.h"
#include "Classes.h"

// Signed decimal text of an int.
AnsiString IntToStr(int value);

// The class library's exception: an object that carries a message.
// It is deliberately not a std::exception, so handlers tell the two apart.
class Exception : public TObject
{
public:
    explicit Exception(const AnsiString& Msg) : Message(Msg) {}

    AnsiString Message;
};
