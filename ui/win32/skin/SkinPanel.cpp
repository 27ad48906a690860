/*
 * Registers a window class for skinned panels. Handle paints the frame and caption through the
 * shared paint helper, answers its children's colour requests from the theme, passes mouse presses
 * and moves to the setup's callbacks, and keeps the caption font in the setup. A text colour fixed
 * on a child is stored as a window property, which a subclass removes when that child is
 * destroyed.
 */
#include "ui/win32/skin/SkinPanel.h"

#include <commctrl.h>

#include <cstdint>
#include <cwchar>
#include <optional>

#include "ui/win32/skin/ControlPainter.h"
#include "ui/win32/skin/SkinWindow.h"

namespace packwell::win32 {
namespace {

constexpr const wchar_t* kClassName = L"PackwellSkinPanel";

// Case-insensitive, so "STATIC" also matches; a failed lookup returns 0 and matches nothing.
bool IsClass(HWND window, const wchar_t* name) {
    wchar_t found[32];
    return GetClassNameW(window, found, 32) && _wcsicmp(found, name) == 0;
}

// Kept on the control as its colour plus one, so that black is not "none".
constexpr const wchar_t* kTextColourProperty = L"PackwellTextColour";
constexpr UINT_PTR kForgetColourId = 0x7463;

// No property reads as zero, meaning none; otherwise one is taken off again, so a stored 1 gives
// black (0).
std::optional<COLORREF> FixedTextColour(HWND control) {
    const auto stored = reinterpret_cast<std::uintptr_t>(GetPropW(control, kTextColourProperty));
    if (!stored) return std::nullopt;
    return static_cast<COLORREF>(stored - 1);
}

// A property must leave its window before the window is gone.
LRESULT CALLBACK ForgetTextColour(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    // WM_NCDESTROY is the last message a window gets, so the property and the subclass go while
    // the handle is still valid.
    if (message == WM_NCDESTROY) {
        RemovePropW(control, kTextColourProperty);
        RemoveWindowSubclass(control, &ForgetTextColour, kForgetColourId);
    }
    // Every message, WM_NCDESTROY included, still goes on to the next procedure in the chain.
    return DefSubclassProc(control, message, wParam, lParam);
}

// A label on the window colour; the path field and the log on the skin's field colour.
LRESULT ChildColours(const SkinTheme& theme, HWND child, HDC dc) {
    // A colour fixed on the child wins over the skin's caption colour.
    const COLORREF text = FixedTextColour(child).value_or(theme.Colour(&window::SkinPalette::caption));
    if (IsClass(child, L"Static")) {
        SetTextColor(dc, text);
        // Labels draw their text over the window brush with no background of their own.
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(theme.WindowBrush());
    }
    if (IsClass(child, L"Edit") || IsClass(child, L"ListBox")) {
        SetTextColor(dc, text);
        SetBkColor(dc, theme.Colour(&window::SkinPalette::field));
        return reinterpret_cast<LRESULT>(theme.FieldBrush());
    }
    // Any other child, such as a button, gets the window colour as its background and keeps its
    // own text colour.
    SetBkColor(dc, theme.Colour(&window::SkinPalette::window));
    return reinterpret_cast<LRESULT>(theme.WindowBrush());
}

LRESULT Handle(HWND window, SkinPanelSetup& s, UINT message, WPARAM wParam, LPARAM lParam) {
    // When the paint helper reports that it dealt with the message, the panel returns 0 and skips
    // the switch.
    const bool painted = HandlePaintMessage(window, message, wParam, [&](HDC dc, const RECT& r) {
        // The setup's fixed caption colour converted to GDI form, or else the theme's caption
        // colour.
        const COLORREF caption = s.captionColour ? ToColorRef(*s.captionColour)
                                                 : s.theme->Colour(&window::SkinPalette::caption);
        PaintPanel(dc, r, WindowText(window), s.font, caption, s.captionLeft, *s.theme);
    });
    if (painted) return 0;
    switch (message) {
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
            return ChildColours(*s.theme, reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam));
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            // The press is handled here and never reaches DefWindowProcW.
            if (s.onPress) s.onPress();
            return 0;
        case WM_MOUSEMOVE:
            if (s.onMouseMove) s.onMouseMove();
            return 0;
        case WM_ENABLE:
            // Children draw themselves greyed with their parent: repaint them too.
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
            return 0;
        case WM_SETTEXT: {
            // The default procedure stores the text first, so the repaint after it draws the new
            // caption.
            const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
            InvalidateRect(window, nullptr, FALSE);
            return result;
        }
        // The font is stored only for the caption's painting.
        case WM_SETFONT: s.font = reinterpret_cast<HFONT>(wParam); return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(s.font);
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

// The setup moves into a heap object handed to CreateSkinWindow with Handle as its procedure;
// WS_CLIPCHILDREN keeps the panel's painting off its children.
HWND CreateSkinPanel(HWND parent, const wchar_t* caption, RECT place, SkinPanelSetup setup) {
    return CreateSkinWindow<SkinPanelSetup, &Handle>(kClassName, 0,
                                                     WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, caption,
                                                     parent, place, std::make_unique<SkinPanelSetup>(std::move(setup)));
}

void SetFixedTextColour(HWND control, COLORREF colour) {
    // Plus one keeps black (0) apart from no property at all; calling it again overwrites the
    // property and reinstalls the same subclass id.
    SetPropW(control, kTextColourProperty, reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(colour) + 1));
    SetWindowSubclass(control, &ForgetTextColour, kForgetColourId, 0);
}

}  // namespace packwell::win32
