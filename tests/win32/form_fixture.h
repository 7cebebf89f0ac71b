#pragma once

// The layer's WinMain.h and <windows.h> both declare a HINSTANCE and a
// WinMain, of different types: here the layer's HINSTANCE and the system's
// WinMain are renamed, so that WinMain is the program's.
#define HINSTANCE MarrowHINSTANCE
#include "shell/MarrowU.h"
#undef HINSTANCE

#include <Win32Window.h>

#define WinMain SystemWinMain
#include <windows.h>
#undef WinMain
// The layer's FindResource, not the system's macro for FindResourceW.
#undef FindResource

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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

// Takes the messages waiting for this thread, as an event loop would.
inline void Pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Runs run (by default the application's own loop) and, one after another at
// each turn of a timer, the steps; the last step must end the loop. A loop
// that does not end is a failure, and is ended after a few seconds.
namespace steps_detail {

inline std::vector<std::function<void()>>* pending = nullptr;
inline std::size_t next = 0;

// A timer procedure: stdcall on 32-bit Windows, which no lambda converts to.
inline void CALLBACK Take(HWND, UINT, UINT_PTR, DWORD)
{
    if (pending == nullptr)
        return;
    if (next < pending->size()) {
        (*pending)[next++]();
    } else if (++next > pending->size() + 100) {
        ADD_FAILURE() << "the loop did not end";
        PostQuitMessage(0);
    }
}

} // namespace steps_detail

inline void RunWithSteps(
    std::vector<std::function<void()>> steps,
    const std::function<void()>& run = [] { Application->Run(); })
{
    steps_detail::pending = &steps;
    steps_detail::next = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, steps_detail::Take);
    run();
    KillTimer(nullptr, timer);
    steps_detail::pending = nullptr;
}

// Key state as the loop reads it (GetKeyState), for keys posted to a window.
inline void HoldKey(int key, bool held)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[key] = held ? 0x80 : 0;
    SetKeyboardState(keys);
}

// Form1 built from its real definition, shown, and destroyed after the test.
class FormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Application->CreateForm(&Form1);
        Form1->Show();
        Pump();
    }

    void TearDown() override
    {
        Application->DestroyComponents();
        Form1 = nullptr;
        Pump();
    }

    static HWND Memo() { return Hwnd(*Form1->Memo1); }

    // A click as the mouse makes it, then the loop's turn.
    static void Click(const TButton* button)
    {
        SendMessageW(Hwnd(*button), BM_CLICK, 0, 0);
        Pump();
    }

    static std::vector<std::string> MemoLines()
    {
        const std::string text = Utf8(WindowText(Memo()));
        std::vector<std::string> lines;
        std::size_t from = 0;
        for (std::size_t at = text.find("\r\n"); at != std::string::npos;
             from = at + 2, at = text.find("\r\n", from))
            lines.push_back(text.substr(from, at - from));
        lines.push_back(text.substr(from));
        return lines;
    }
};

inline std::vector<std::string> operator+(std::vector<std::string> left,
                                          const std::vector<std::string>& right)
{
    left.insert(left.end(), right.begin(), right.end());
    return left;
}
