// The floor of the start-up's memory: the same window written the plain way in
// C, a memo and four buttons in code with the form's geometry and font, under
// the same manifest (Common Controls 6). It runs until it is closed, as the
// program does; startup_bench measures it after its first paint.
#include <windows.h>

#include <commctrl.h>

namespace {

LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Destroying the window posts WM_QUIT, which makes GetMessageW return 0 and ends the loop in
    // WinMain; without it the process would outlive its window.
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = Procedure;
    window_class.hInstance = instance;
    window_class.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // A system colour stands in for a brush as its index plus one, so that index 0 is not taken
    // for a null brush.
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = L"PlainForm";
    RegisterClassW(&window_class);
    RECT frame{0, 0, 426, 251};
    // Grows the 426 by 251 client area to the outer size. Left and top turn negative, hence the
    // differences passed as width and height.
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CONTROLPARENT);
    HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, L"PlainForm", L"Form1",
                                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                                  CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                                  nullptr, nullptr, instance, nullptr);
    LOGFONTW font{};
    // Negative asks for a character height of 11 pixels, not a cell height.
    font.lfHeight = -11;
    lstrcpynW(font.lfFaceName, L"Tahoma", LF_FACESIZE);
    HFONT tahoma = CreateFontIndirectW(&font);
    HWND memo = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"Memo1",
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN |
                                    ES_AUTOVSCROLL,
                                8, 8, 329, 233, window, nullptr, instance, nullptr);
    SendMessageW(memo, WM_SETFONT, reinterpret_cast<WPARAM>(tahoma), FALSE);
    const wchar_t* names[] = {L"Button_1_1", L"Button_1_2", L"Button_1_3", L"Button_1_4"};
    // Tops fall at 8, 39, 70 and 101: each button is 25 high, with 6 pixels between.
    for (int i = 0; i < 4; ++i) {
        HWND button = CreateWindowExW(0, L"BUTTON", names[i],
                                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 343,
                                      8 + 31 * i, 75, 25, window, nullptr, instance, nullptr);
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(tahoma), FALSE);
    }
    ShowWindow(window, show);
    // Paints now, ahead of the message loop.
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Handles Tab and the other dialog keys; a message it has processed must not be dispatched
        // again.
        if (IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // WM_SETFONT leaves the font with the caller, so it is deleted here, once the controls that
    // draw with it are gone.
    DeleteObject(tahoma);
    return 0;
}
