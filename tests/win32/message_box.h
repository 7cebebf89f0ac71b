#pragma once

#include <windows.h>

#include <functional>
#include <string>

struct SeenMessageBox
{
    int count = 0;
    std::wstring text;
    bool error_icon = false; // the system's error icon
};

namespace message_box_detail {

inline SeenMessageBox* seen = nullptr;

inline std::string Pixels(HICON icon)
{
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info))
        return {};
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    std::string bits(static_cast<std::size_t>(bitmap.bmWidthBytes) * bitmap.bmHeight, '\0');
    GetBitmapBits(info.hbmColor, static_cast<LONG>(bits.size()), bits.data());
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bits;
}

// Reads a message box (a dialog of class #32770) as it becomes active and
// answers it with OK, as a user would.
inline LRESULT CALLBACK Answer(int code, WPARAM wparam, LPARAM lparam)
{
    if (code == HCBT_ACTIVATE && seen != nullptr) {
        auto* box = reinterpret_cast<HWND>(wparam);
        wchar_t name[16] = {};
        if (GetClassNameW(box, name, 16) != 0 && std::wstring(name) == L"#32770") {
            ++seen->count;
            wchar_t text[1024] = {};
            GetDlgItemTextW(box, 0xFFFF, text, 1024); // the box's message
            seen->text = text;
            // The icon's static control (id 20 in Windows, 1088 in Wine) shows
            // the system's error icon.
            HWND icon_control = GetDlgItem(box, 20);
            if (icon_control == nullptr)
                icon_control = GetDlgItem(box, 1088);
            const auto icon =
                reinterpret_cast<HICON>(SendMessageW(icon_control, STM_GETICON, 0, 0));
            const std::string shown = Pixels(icon);
            seen->error_icon = !shown.empty() && shown == Pixels(LoadIconW(nullptr, IDI_ERROR)) &&
                               shown != Pixels(LoadIconW(nullptr, IDI_WARNING));
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

} // namespace message_box_detail

// Runs action; every message box that it opens on this thread is read and
// answered with OK.
inline SeenMessageBox AnsweringMessageBoxes(const std::function<void()>& action)
{
    SeenMessageBox seen;
    message_box_detail::seen = &seen;
    HHOOK hook =
        SetWindowsHookExW(WH_CBT, message_box_detail::Answer, nullptr, GetCurrentThreadId());
    action();
    UnhookWindowsHookEx(hook);
    message_box_detail::seen = nullptr;
    return seen;
}
