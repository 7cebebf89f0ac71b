#pragma once

// The program's form and the Windows API in one unit, for the tests and the
// benchmark. The layer's Program.h and <windows.h> both declare a HINSTANCE and
// a WinMain, of different types: here the layer's HINSTANCE and the system's
// WinMain are renamed, so that WinMain is the program's.
#define HINSTANCE MarrowHINSTANCE
#include "shell/MarrowU.h"
#undef HINSTANCE

#include <Win32Window.h>

#define WinMain SystemWinMain
#include <windows.h>
#undef WinMain

#include <string>

inline HWND Hwnd(const TControl& control)
{
    return Win32Window(control);
}

inline std::wstring WindowText(HWND hwnd)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

inline std::wstring Wide(const std::string& text)
{
    if (text.empty())
        return {};
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

inline std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                        length, nullptr, nullptr);
    return bytes;
}
