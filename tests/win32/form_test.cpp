/*
 * Checks the live form against its definition by asking Windows: captions, rectangles, styles,
 * fonts, tab order and icons come from the window handles. Positions and sizes in the definition
 * are for 96 dpi, so they pass through Scaled before being compared. Tests on the fixture use
 * Form1 without creating it. The two Icon tests have no fixture, so they create the form through
 * Application, then destroy the components and reset Form1 themselves.
 */
#include "form_fixture.h"

#include "expected_lines.h"

#include <Resources.h>

namespace {

using Form = FormTest;

int Dpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// MulDiv rounds to the nearest integer: at 120 dpi a height of 251 gives 313.75, so 314, where
// plain integer division would give 313.
int Scaled(int value)
{
    return MulDiv(value, Dpi(), 96);
}

RECT InParent(HWND child)
{
    RECT rect;
    GetWindowRect(child, &rect);
    // The RECT is passed as two POINTs, so one call maps both corners from the screen to the
    // parent's client area, which leaves out the parent's caption and frame.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

TEST_F(Form, HasTheDefinitionsCaptionPlaceAndClientSize)
{
    HWND form = Hwnd(*Form1);
    EXPECT_EQ(WindowText(form), L"Form1");
    RECT window;
    GetWindowRect(form, &window);
    EXPECT_EQ(window.left, 0);
    EXPECT_EQ(window.top, 0);
    RECT client;
    GetClientRect(form, &client);
    // A client rectangle starts at 0, 0, so right and bottom are its width and height. The
    // position checked above is that of the outer window, frame included.
    EXPECT_EQ(client.right, Scaled(426));
    EXPECT_EQ(client.bottom, Scaled(251));
    EXPECT_TRUE(IsWindowVisible(form));
}

struct Placed
{
    const char* name;
    const wchar_t* window_class;
    const wchar_t* text;
    // Edges in the parent's client area at 96 dpi, not a size: {343, 8, 418, 33} is 75 wide and 25
    // high.
    RECT rect;
};

TEST_F(Form, ControlsSitWhereTheDefinitionPutsThem)
{
    const std::pair<TControl*, Placed> controls[] = {
        {Form1->Memo1, {"Memo1", L"Edit", L"Memo1", {8, 8, 337, 241}}},
        {Form1->Button_1_1, {"Button_1_1", L"Button", L"Button_1_1", {343, 8, 418, 33}}},
        {Form1->Button_1_2, {"Button_1_2", L"Button", L"Button_1_2", {343, 39, 418, 64}}},
        {Form1->Button_1_3, {"Button_1_3", L"Button", L"Button_1_3", {343, 70, 418, 95}}},
        {Form1->Button_1_4, {"Button_1_4", L"Button", L"Button_1_4", {343, 101, 418, 126}}},
    };
    for (const auto& [control, expected] : controls) {
        SCOPED_TRACE(expected.name);
        HWND hwnd = Hwnd(*control);
        ASSERT_NE(hwnd, nullptr);
        EXPECT_EQ(GetParent(hwnd), Hwnd(*Form1));
        wchar_t name[32] = {};
        GetClassNameW(hwnd, name, 32);
        // Window class names ignore case, so "EDIT" and "Edit" count as the same class.
        EXPECT_EQ(_wcsicmp(name, expected.window_class), 0);
        EXPECT_EQ(WindowText(hwnd), expected.text);
        const RECT rect = InParent(hwnd);
        // Each edge is scaled on its own, which can differ by a pixel from scaling the width: at
        // 144 dpi 343 becomes 515 and 418 becomes 627, a width of 112, while 75 alone would scale
        // to 113.
        EXPECT_EQ(rect.left, Scaled(expected.rect.left));
        EXPECT_EQ(rect.top, Scaled(expected.rect.top));
        EXPECT_EQ(rect.right, Scaled(expected.rect.right));
        EXPECT_EQ(rect.bottom, Scaled(expected.rect.bottom));
        EXPECT_EQ(control->Name(), AnsiString(expected.name));

        // The definition's font on every control.
        auto* font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
        // WM_GETFONT answers null for a control that was never given a font and draws with the
        // system font.
        ASSERT_NE(font, nullptr);
        LOGFONTW described{};
        GetObjectW(font, sizeof described, &described);
        EXPECT_STREQ(described.lfFaceName, L"Tahoma");
        // A negative lfHeight means the height of the characters; a positive one would mean the
        // height of the whole cell.
        EXPECT_EQ(described.lfHeight, -Scaled(11));
    }
}

TEST_F(Form, MemoIsAnEditorThatWrapsWithoutScrollBars)
{
    const auto style = GetWindowLongPtrW(Memo(), GWL_STYLE);
    EXPECT_TRUE(style & ES_MULTILINE);
    EXPECT_TRUE(style & ES_WANTRETURN);
    EXPECT_FALSE(style & ES_AUTOHSCROLL) << "lines would not wrap";
    EXPECT_FALSE(style & (WS_HSCROLL | WS_VSCROLL));
    EXPECT_FALSE(style & ES_READONLY);
    EXPECT_EQ(MemoLines(), std::vector<std::string>{"Memo1"});
}

TEST_F(Form, BackgroundIsTheButtonFaceColour)
{
    HWND form = Hwnd(*Form1);
    HDC screen = GetDC(form);
    HDC memory = CreateCompatibleDC(screen);
    // The bitmap is made from the screen's context: a new memory context holds a monochrome
    // bitmap, and one compatible with it would lose the colour.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // Erasing into memory keeps the result independent of windows that may cover the form.
    SendMessageW(form, WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0);
    EXPECT_EQ(GetPixel(memory, 4, 4), GetSysColor(COLOR_BTNFACE));
    // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
    // first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(form, screen);
}

TEST_F(Form, TabOrderIsTheDefinitions)
{
    HWND form = Hwnd(*Form1);
    // Memo1 stands at both ends because the search wraps round after the last button.
    const TControl* order[] = {Form1->Memo1,      Form1->Button_1_1, Form1->Button_1_2,
                               Form1->Button_1_3, Form1->Button_1_4, Form1->Memo1};
    HWND at = GetNextDlgTabItem(form, nullptr, FALSE);
    for (const TControl* control : order) {
        EXPECT_EQ(at, Hwnd(*control)) << control->Name().c_str();
        at = GetNextDlgTabItem(form, at, FALSE);
    }
}

TEST_F(Form, EachButtonAppendsItsLines)
{
    const std::pair<const TButton*, const std::vector<std::string>*> buttons[] = {
        {Form1->Button_1_1, &expected::button_1_1}, {Form1->Button_1_2, &expected::button_1_2},
        {Form1->Button_1_3, &expected::button_1_3}, {Form1->Button_1_4, &expected::button_1_4},
        {Form1->Button_1_1, &expected::button_1_1},
    };
    // From here on the name hides the namespace expected, so the table above takes the namespace's
    // lines by address. The first button is in it twice, to show that a later click appends again.
    std::vector<std::string> expected{"Memo1"};
    for (const auto& [button, lines] : buttons) {
        Click(button);
        expected = expected + *lines;
        EXPECT_EQ(MemoLines(), expected) << "after " << button->Name().c_str();
    }
}

TEST(Icon, InitializeGivesEachFormTheIconMAINICON)
{
    Application->Initialize();
    Application->CreateForm(&Form1);
    const std::pair<WPARAM, int> sizes[] = {{ICON_BIG, SM_CXICON}, {ICON_SMALL, SM_CXSMICON}};
    for (const auto& [which, metric] : sizes) {
        auto* icon = reinterpret_cast<HICON>(SendMessageW(Hwnd(*Form1), WM_GETICON, which, 0));
        ASSERT_NE(icon, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bitmap{};
        GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
        EXPECT_EQ(bitmap.bmWidth, GetSystemMetrics(metric));
        // GetIconInfo makes new bitmaps that the caller has to delete; the icon itself is left
        // alone.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
    Application->DestroyComponents();
    Form1 = nullptr;
}

TEST(Icon, AnUnreadableIconLeavesTheSystemsDefault)
{
    const std::string_view embedded = *ResourceData("MAINICON");
    const std::string header_only = std::string(embedded.substr(0, 6));
    const std::string no_picture = "not a picture";
    for (const std::string& broken : {std::string(), header_only, no_picture}) {
        // With a good icon loaded first, the broken one must also drop the earlier icon, not
        // merely fail to load.
        Application->Initialize(); // the real icon first
        RegisterResource("MAINICON", broken);
        Application->Initialize();
        Application->CreateForm(&Form1);
        EXPECT_EQ(SendMessageW(Hwnd(*Form1), WM_GETICON, ICON_BIG, 0), 0) << broken.size();
        Application->DestroyComponents();
        Form1 = nullptr;
    }
    // Resources outlive the test, so the real icon is put back for the tests that follow.
    RegisterResource("MAINICON", embedded);
}

} // namespace
