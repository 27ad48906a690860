/*
 * Turns a window::Form, a list of control descriptions, into Win32 controls. Make creates them in
 * order, picking a skin control or a system control by kind, scaling its 96-dpi place with the
 * theme and taking its callbacks from the FormRoutes. A control's parent is the client when its
 * parent name is empty, otherwise the control made earlier under that name, so parents must come
 * before their children. BuildForm then applies the text colour, hint, enabled state and
 * visibility, records each control by name, and once all are made moves those that ask for it to
 * the top or bottom of the z-order.
 */
#include "ui/win32/FormBuilder.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

#include "ui/win32/CheckList.h"
#include "platform/win32/WideText.h"
#include "ui/win32/skin/SkinPanel.h"
#include "ui/win32/skin/SkinProgressBar.h"
#include "ui/win32/skin/SkinTitleBar.h"

namespace packwell::win32 {
namespace {

using window::ControlKind;
using window::FormControl;

// A place given at 96 dots per inch, scaled, as a RECT of edges.
RECT Scaled(const SkinTheme& theme, const WindowRect& r) {
    const int left = theme.Scale(r.left);
    const int top = theme.Scale(r.top);
    // The right and bottom edges are the scaled left and top plus the scaled width and height, so
    // a control's size is always the scaled size, whatever rounding Scale does.
    return {left, top, left + theme.Scale(r.width), top + theme.Scale(r.height)};
}

// A system control at its place, in its font.
HWND MakeSystemControl(HWND parent, const wchar_t* className, const std::wstring& text, DWORD style,
                       const SkinTheme& theme, const WindowRect& place, HFONT font) {
    const RECT r = Scaled(theme, place);
    HWND control = CreateWindowExW(0, className, text.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, r.left,
                                   r.top, r.right - r.left, r.bottom - r.top, parent, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    // The font is set without a redraw (FALSE) because the new control has not been painted yet.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

// The text of a multi-line edit in the middle of its height, `margin` from its sides.
void CentreTextVertically(HWND edit, HFONT font, int margin) {
    HDC dc = GetDC(edit);
    // The metrics come from the very font the edit shows, selected into the edit's DC and then
    // restored before the DC is released.
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    RECT r{};
    GetClientRect(edit, &r);
    // For example, a client 21 high with text 13 high gives a top of 4. Text taller than the field
    // is clamped to a top of 0.
    const int top = std::max(0L, (r.bottom - metrics.tmHeight) / 2);
    RECT text{margin, top, r.right - margin, top + metrics.tmHeight};
    // EM_SETRECTNP sets the formatting rectangle without a redraw and works only on multi-line
    // edits, which is why the path field is multi-line.
    SendMessageW(edit, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&text));
}

// A control without a font of its own takes the window's (Tahoma 8).
HFONT FontOf(const FormControl& c, const SkinTheme& theme) {
    return c.font ? theme.Fonts().Of(*c.font) : theme.Fonts().tahoma8;
}

HWND MakeButton(const FormControl& c, HWND parent, const SkinTheme& theme, FormRoutes& routes) {
    const RECT r = Scaled(theme, c.place);
    SkinButtonSetup setup;
    setup.theme = &theme;
    setup.font = FontOf(c, theme);
    if (c.helpCursor) setup.cursor = LoadCursorW(nullptr, IDC_HELP);
    if (c.kind == ControlKind::CheckBox) setup.kind = ButtonKind::CheckBox;
    setup.onClick = routes.Click(c.name);
    setup.onRelease = routes.Release(c.name);
    HWND button = CreateSkinButton(parent, platform::Widen(c.caption).c_str(), r.left, r.top, r.right - r.left,
                                   r.bottom - r.top, std::move(setup));
    // A checkbox starts in the checked state the form gives it.
    if (c.checked) SendMessageW(button, BM_SETCHECK, BST_CHECKED, 0);
    return button;
}

HWND Make(const FormControl& c, HWND parent, HWND titleBar, const SkinTheme& theme, FormRoutes& routes) {
    const std::wstring caption = platform::Widen(c.caption);
    const HFONT font = FontOf(c, theme);
    switch (c.kind) {
        case ControlKind::Group: {
            SkinPanelSetup group;
            group.theme = &theme;
            group.font = font;
            group.captionColour = c.text;
            group.captionLeft = c.captionLeft;
            // Press takes no name, so every group gets the same press route; the cleanup dialog
            // uses it to start its drag.
            group.onPress = routes.Press();
            group.onMouseMove = routes.MouseMove(c.name);
            return CreateSkinPanel(parent, caption.c_str(), Scaled(theme, c.place), std::move(group));
        }
        case ControlKind::PathField: {
            // Multi-line in style only: a single-line edit cannot place its text in the middle of its height.
            HWND field = MakeSystemControl(parent, L"EDIT", caption, WS_BORDER | ES_READONLY | ES_MULTILINE | ES_AUTOHSCROLL,
                                           theme, c.place, font);
            CentreTextVertically(field, font, theme.Scale(3));
            return field;
        }
        case ControlKind::Label: {
            // A static control centres a single line in its height only.
            const bool oneLine = c.caption.find('\n') == std::string_view::npos;
            return MakeSystemControl(parent, L"STATIC", caption, SS_CENTER | SS_NOPREFIX | (oneLine ? SS_CENTERIMAGE : 0),
                                     theme, c.place, font);
        }
        case ControlKind::Button:
        case ControlKind::CheckBox: return MakeButton(c, parent, theme, routes);
        case ControlKind::Log:
            // The log cannot be selected, expands tabs, and keeps both scroll bars visible (greyed
            // when not needed) through LBS_DISABLENOSCROLL.
            return MakeSystemControl(parent, L"LISTBOX", caption,
                                     WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOSEL |
                                         LBS_USETABSTOPS | LBS_DISABLENOSCROLL | LBS_HASSTRINGS,
                                     theme, c.place, font);
        case ControlKind::ProgressBar: return CreateSkinProgressBar(parent, Scaled(theme, c.place), theme);
        case ControlKind::CheckList:
            // The form's own colours are used when given; otherwise the theme's field and caption
            // colours are used.
            return CreateCheckList(parent, Scaled(theme, c.place), font, theme.Scale(window::kCheckListItemHeight),
                                   {c.background ? ToColorRef(*c.background) : theme.Colour(&window::SkinPalette::field),
                                    c.text ? ToColorRef(*c.text) : theme.Colour(&window::SkinPalette::caption)});
        case ControlKind::FocusHolder:
            return MakeSystemControl(parent, L"BUTTON", caption, WS_TABSTOP | BS_PUSHBUTTON, theme, c.place, font);
        case ControlKind::TitleItem: {
            if (!titleBar) throw std::logic_error("a title bar item without a title bar");
            SkinButtonSetup item;
            item.theme = &theme;
            item.font = font;
            if (c.helpCursor) item.cursor = LoadCursorW(nullptr, IDC_HELP);
            item.onRelease = routes.Release(c.name);
            // Only the unscaled 96-dpi size goes to the title bar and no position is passed, so
            // AddTitleBarItem decides where the item goes.
            return AddTitleBarItem(titleBar, caption.c_str(), c.place.width, c.place.height, std::move(item));
        }
    }
    // This is reached only for a kind value outside the cases above.
    throw std::logic_error("a control of no known kind");
}

void AddHint(HWND toolTips, HWND control, const std::string_view hint) {
    if (!toolTips || !control || hint.empty()) return;
    std::wstring text = platform::Widen(hint);
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    // TTF_IDISHWND makes uId the control's handle, so the tip covers the whole control.
    // TTF_SUBCLASS lets the tool tips watch the control's mouse messages themselves.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(control);
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text.data();  // copied by the tool tips
    SendMessageW(toolTips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace


MadeControls BuildForm(window::Form form, HWND client, HWND titleBar, HWND toolTips, const SkinTheme& theme,
                       FormRoutes& routes) {
    MadeControls made;
    for (const FormControl& c : form) {
        const auto parent = made.find(c.parent);
        // A control whose named parent was not made earlier gets a null parent.
        HWND control = Make(c, c.parent.empty() ? client : parent != made.end() ? parent->second : nullptr, titleBar,
                            theme, routes);
        // A failure stops the whole build with an exception, so no partial map is returned.
        if (!control) throw std::runtime_error("a control of the window could not be made");
        // Groups and skin controls paint their own text; system controls ask their group.
        if (c.text && c.kind != ControlKind::Group && c.kind != ControlKind::CheckList)
            SetFixedTextColour(control, ToColorRef(*c.text));
        AddHint(toolTips, control, c.hint);
        // Controls the form marks as disabled are disabled right after they are made.
        if (!c.enabled) EnableWindow(control, FALSE);
        // Some kinds are made visible, some hidden: each takes the form's state.
        const bool shown = (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
        if (shown != c.visible) ShowWindow(control, c.visible ? SW_SHOWNA : SW_HIDE);
        routes.Made(c, control);
        // A repeated name replaces the earlier entry, and later children naming it attach to the
        // newer control.
        made[c.name] = control;
    }
    // Once all are there: each new control went below those made before it.
    for (const FormControl& c : form)
        if (c.stacking != window::Stacking::AsCreated)
            SetWindowPos(made.at(c.name), c.stacking == window::Stacking::Top ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return made;
}

}  // namespace packwell::win32
