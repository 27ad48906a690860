/*
 * Builds the main window's native controls and runs their messages. The constructor makes the tool
 * tip window, the title bar and the client panel, has BuildForm fill them from the main form,
 * binds each named HWND member from the returned map, then selects the skin and places everything.
 * BuildForm asks this object, as its FormRoutes, which handler each control gets; the returned
 * closures capture this and forward to MainControlEvents members. The path field and the log share
 * one subclass procedure, told apart by subclass id, that paints the skin's frame and scroll bars
 * and turns presses into drags. theme_ supplies the fonts, brushes and colours every part draws
 * with.
 */
#include "ui/win32/MainControls.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>
#include <initializer_list>

#include "ui/win32/FormBuilder.h"
#include "platform/win32/WideText.h"
#include "ui/win32/skin/SkinPanel.h"
#include "ui/win32/skin/SkinScrollBars.h"
#include "ui/win32/skin/SkinTitleBar.h"
#include "ui/win32/skin/SkinWindow.h"
#include "ui/window/FormTable.h"

namespace packwell::win32 {
namespace {

// The frame around the client area, beside and under it (the title bar is above), at 96 dots per inch.
constexpr int kFrame = 3;

// The subclass ids passed to SetWindowSubclass; FieldProcedure gets them back as its id argument
// to tell the path field from the log.
enum FieldId : UINT_PTR { kPathField = 1, kLog = 2 };

using P = window::SkinPalette;

}  // namespace

MainControls::MainControls(HWND window, int dpi, MainControlEvents& events)
    : window_(window), events_(events), theme_(dpi) {
    // Registers the common control classes, among them tool tips and progress bars, before any of
    // them is created.
    INITCOMMONCONTROLSEX common{sizeof common, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&common);
    // Made before BuildForm so hints can be attached to it; if creation fails ToolTips stays null,
    // and every later use checks for that.
    ToolTips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    if (ToolTips) {
        // Unthemed, so it takes the skin's colours; a width limit lets the hints break at their line ends.
        SetWindowTheme(ToolTips, L"", L"");
        SendMessageW(ToolTips, TTM_SETMAXTIPWIDTH, 0, theme_.Scale(400));
    }
    // Must come before BuildForm, which puts title bar items on sTitleBar1.
    CreateTitleBar();
    // A null caption font makes the client area a plain drag area rather than a group.
    sClient = CreateSkinPanel(window_, L"", {}, Panel(nullptr));
    // BuildForm calls Click, Release, MouseMove, Press and Made while building, so those routes
    // run before the named members below are set.
    const MadeControls made = BuildForm(window::MainForm(), sClient, sTitleBar1, ToolTips, theme_, *this);
    const std::pair<HWND*, std::string_view> named[] = {
        {&sTitleItem0, "sTitleItem0"},     {&sTitleItem1, "sTitleItem1"},
        {&sGroupBox2, "sGroupBox2"},       {&sEdit1, "sEdit1"},
        {&sButtonOpenFolder, "sButtonOpenFolder"}, {&sLabel1, "sLabel1"},
        {&sButtonSetFolder, "sButtonSetFolder"},   {&sButtonCopyTL, "sButtonCopyTL"},
        {&sGroupBox3, "sGroupBox3"},       {&sButtonCheck, "sButtonCheck"},
        {&sButtonDownload, "sButtonDownload"},     {&sCheckBox1, "sCheckBox1"},
        {&sCheckBox2, "sCheckBox2"},       {&sButtonExit, "sButtonExit"},
        {&sGroupBox1, "sGroupBox1"},       {&sMemo1, "sMemo1"},
        {&sProgressBar1, window::kBarNames[0]}, {&sProgressBar2, window::kBarNames[1]},
        {&sProgressBar3, window::kBarNames[2]}, {&sProgressBar4, window::kBarNames[3]},
        {&sProgressBar5, window::kBarNames[4]}, {&Button1, "Button1"}};
    // at throws std::out_of_range when the form made no control of a listed name, so construction
    // fails instead of leaving a member null.
    for (const auto& [member, name] : named) *member = made.at(name);
    // Reapplies the theme's current skin, setting the tool tip colours and repainting every child
    // now that all exist.
    SelectSkin(theme_.Name());
    Arrange();
}

// Destroying these three also destroys each control made inside them; IsWindow skips handles
// already gone with the parent window.
MainControls::~MainControls() {
    // The controls draw with this object's fonts and brushes: they end with it.
    for (HWND control : {ToolTips, sTitleBar1, sClient})
        if (control && IsWindow(control)) DestroyWindow(control);
}

void MainControls::CreateTitleBar() {
    SkinTitleBarSetup bar;
    bar.theme = &theme_;
    // Both callbacks capture this, so the bar must not outlive this object; the destructor
    // destroys it.
    bar.onPress = [this] { BeginDrag(); };
    bar.onClose = [this] { events_.CloseClick(); };
    sTitleBar1 = CreateSkinTitleBar(window_, std::move(bar), &sTitleClose);
}

std::function<void()> MainControls::Click(std::string_view name) {
    const std::pair<std::string_view, void (MainControlEvents::*)()> clicks[] = {
        {"sButtonOpenFolder", &MainControlEvents::ButtonOpenFolderClick},
        {"sButtonSetFolder", &MainControlEvents::ButtonSetFolderClick},
        {"sButtonCopyTL", &MainControlEvents::ButtonCopyTLClick},
        {"sButtonCheck", &MainControlEvents::ButtonCheckClick},
        {"sButtonDownload", &MainControlEvents::ButtonDownloadClick},
        {"sButtonExit", &MainControlEvents::ButtonExitClick}};
    // A linear scan by name; a name not in the table gets an empty function, which FormRoutes
    // reads as reporting nothing.
    for (const auto& [control, handler] : clicks)
        if (control == name) return [this, handler] { (events_.*handler)(); };
    return {};
}

std::function<void(MouseButton)> MainControls::Release(std::string_view name) {
    const std::pair<std::string_view, void (MainControlEvents::*)(MouseButton)> releases[] = {
        {"sCheckBox1", &MainControlEvents::CheckBox1MouseUp},
        {"sCheckBox2", &MainControlEvents::CheckBox2MouseUp},
        {"sTitleItem0", &MainControlEvents::TitleItem0MouseUp},
        {"sTitleItem1", &MainControlEvents::TitleItem1MouseUp}};
    for (const auto& [control, handler] : releases)
        if (control == name) return [this, handler](MouseButton b) { (events_.*handler)(b); };
    return {};
}

std::function<void()> MainControls::MouseMove(std::string_view name) {
    // Only sGroupBox3 reports mouse moves.
    if (name == "sGroupBox3") return [this] { events_.GroupBox3MouseMove(); };
    return {};
}

std::function<void()> MainControls::Press() {
    // Presses on groups and the client area all lead to BeginDrag, which asks the window first.
    return [this] { BeginDrag(); };
}

// The path field and the log report double clicks, focus and presses through one procedure.
void MainControls::Made(const window::FormControl& control, HWND made) {
    // this is the subclass's reference data, cast back in FieldProcedure; the subclass is removed
    // on WM_NCDESTROY.
    if (control.kind == window::ControlKind::PathField)
        SetWindowSubclass(made, &FieldProcedure, kPathField, reinterpret_cast<DWORD_PTR>(this));
    if (control.kind == window::ControlKind::Log)
        SetWindowSubclass(made, &FieldProcedure, kLog, reinterpret_cast<DWORD_PTR>(this));
}

// A drag area in the skin's window colour; a group when it has a caption font.
SkinPanelSetup MainControls::Panel(HFONT captionFont) {
    SkinPanelSetup setup;
    setup.theme = &theme_;
    setup.font = captionFont;
    setup.onPress = [this] { BeginDrag(); };
    return setup;
}

void MainControls::Arrange() {
    RECT r{};
    GetClientRect(window_, &r);
    ArrangeTitleBar(sTitleBar1);
    const int frame = theme_.Scale(kFrame);
    const int top = theme_.Scale(kTitleBarHeight);
    // Example at 96 dots per inch with a 400-pixel-wide client: the panel starts at x 3 and is 394
    // wide. std::max keeps both sizes at 0 rather than negative while the window is smaller than
    // frame and title bar, as at creation with a 0 by 0 size.
    SetWindowPos(sClient, nullptr, frame, top, std::max(0L, r.right - 2 * frame), std::max(0L, r.bottom - top - frame),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND MainControls::ProgressBar(int number) const {
    return window::NumberedBar({sProgressBar1, sProgressBar2, sProgressBar3, sProgressBar4, sProgressBar5}, number);
}

void MainControls::SetPathText(std::string_view utf8) { SetWindowTextW(sEdit1, platform::Widen(utf8).c_str()); }
std::string MainControls::PathText() const { return platform::Narrow(WindowText(sEdit1)); }
void MainControls::SetLabelText(std::string_view utf8) { SetWindowTextW(sLabel1, platform::Widen(utf8).c_str()); }
std::string MainControls::LabelText() const { return platform::Narrow(WindowText(sLabel1)); }

void MainControls::Show(HWND control, bool visible) {
    // SW_SHOWNA shows without activating; showing or hiding a title bar item changes the bar's
    // layout, hence ArrangeTitleBar.
    ShowWindow(control, visible ? SW_SHOWNA : SW_HIDE);
    if (GetParent(control) == sTitleBar1) ArrangeTitleBar(sTitleBar1);
}

void MainControls::Enable(HWND control, bool enabled) { EnableWindow(control, enabled ? TRUE : FALSE); }

bool MainControls::Checked(HWND checkBox) const { return SendMessageW(checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void MainControls::SetChecked(HWND checkBox, bool checked) {
    SendMessageW(checkBox, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void MainControls::SetProgress(int number, int value) {
    // A number outside 1 to 5 gives a null bar and nothing is sent.
    if (HWND bar = ProgressBar(number)) SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(value), 0);
}

int MainControls::Progress(int number) const {
    HWND bar = ProgressBar(number);
    // 0 for a number with no bar.
    return bar ? static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0)) : 0;
}

void MainControls::AppendLog(const std::vector<std::string>& lines) {
    // An empty batch neither counts nor scrolls.
    if (lines.empty()) return;
    for (const std::string& line : lines) {
        const std::wstring wide = platform::Widen(line);
        SendMessageW(sMemo1, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
        WidenLogFor(wide);
    }
    const LRESULT count = SendMessageW(sMemo1, LB_GETCOUNT, 0, 0);
    // Making the last item the top index scrolls the newest line into view.
    SendMessageW(sMemo1, LB_SETTOPINDEX, static_cast<WPARAM>(count - 1), 0);
}

// A list box scrolls sideways only as far as it is told: the widest line so far.
void MainControls::WidenLogFor(const std::wstring& line) {
    // Measured in the theme's tahoma8Bold font; the old object is selected back before the DC is
    // released.
    HDC dc = GetDC(sMemo1);
    HGDIOBJ old = SelectObject(dc, theme_.Fonts().tahoma8Bold);
    const DWORD extent = GetTabbedTextExtentW(dc, line.c_str(), static_cast<int>(line.size()), 0, nullptr);
    SelectObject(dc, old);
    ReleaseDC(sMemo1, dc);
    // LOWORD of the extent is the width. The extent only grows: a 120-pixel line then an 80-pixel
    // one leave it at 120 plus the scaled margin.
    const int width = LOWORD(extent) + theme_.Scale(6);
    if (width <= logExtent_) return;
    logExtent_ = width;
    SendMessageW(sMemo1, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(width), 0);
}

bool MainControls::SelectSkin(std::string_view name) {
    // An unknown name returns before anything is touched.
    if (!theme_.Select(name)) return false;
    if (ToolTips) {
        SendMessageW(ToolTips, TTM_SETTIPBKCOLOR, theme_.Colour(&P::window), 0);
        SendMessageW(ToolTips, TTM_SETTIPTEXTCOLOR, theme_.Colour(&P::caption), 0);
    }
    // RDW_ALLCHILDREN and RDW_FRAME make every child and every non-client area redraw in the new
    // colours.
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return true;
}

bool MainControls::BeginDrag() {
    if (!events_.MayStartDrag()) return false;
    // Capture is released so the system's move loop gets the mouse; sending SC_MOVE with HTCAPTION
    // moves the window as a caption press would, and the send returns when the move ends.
    ReleaseCapture();
    SendMessageW(window_, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
    // False when the window refuses, so a field can pass the press on to its own handling.
    return true;
}

bool MainControls::HandleWindowMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    switch (message) {
        case WM_SIZE:
            Arrange();
            result = 0;
            return true;
        case WM_ERASEBKGND: {
            RECT r{};
            GetClientRect(window_, &r);
            // Returning 1 tells the system the background is erased, so it is not painted twice.
            FillRect(reinterpret_cast<HDC>(wParam), &r, theme_.WindowBrush());
            result = 1;
            return true;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            // Presses on the window's bare client area start a drag.
            BeginDrag();
            result = 0;
            return true;
        case WM_SETTEXT:
            // The title bar shows the window's caption.
            InvalidateRect(sTitleBar1, nullptr, FALSE);
            // False lets the default procedure still store the new caption.
            return false;
        default: return false;
    }
}

LRESULT CALLBACK MainControls::FieldProcedure(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                              DWORD_PTR self) {
    auto& controls = *reinterpret_cast<MainControls*>(self);
    // For the log, messages MayRedrawScrollBars accepts run their default handling first, then the
    // skin's scroll bars are painted over the system's; WM_NCPAINT goes to the frame case below
    // instead.
    if (id == kLog && message != WM_NCPAINT && MayRedrawScrollBars(message)) {
        const LRESULT result = DefSubclassProc(field, message, wParam, lParam);
        PaintSkinScrollBars(field, controls.theme_);
        return result;
    }
    switch (message) {
        case WM_NCPAINT:
        case WM_PAINT: {
            // The system's look, then the skin's frame colour over its border (the edit draws
            // its border in its client area, the list box outside it: the window's DC has both).
            const LRESULT result = DefSubclassProc(field, message, wParam, lParam);
            HDC dc = GetWindowDC(field);
            RECT r{};
            GetWindowRect(field, &r);
            // The window rect shifted to 0,0 is in the window DC's own coordinates; the brush is
            // made and deleted on each paint.
            OffsetRect(&r, -r.left, -r.top);
            HBRUSH frame = CreateSolidBrush(controls.theme_.Colour(&P::frame));
            FrameRect(dc, &r, frame);
            DeleteObject(frame);
            ReleaseDC(field, dc);
            if (id == kLog) PaintSkinScrollBars(field, controls.theme_);
            return result;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            // A press the window takes for a drag is consumed; otherwise it falls through so the
            // field handles it normally.
            if (controls.BeginDrag()) return 0;
            break;
        case WM_LBUTTONDBLCLK:
            if (id == kPathField)
                controls.events_.Edit1DblClick();
            else
                controls.events_.Memo1DblClick();
            // Returning 0 keeps the field's default double-click handling from running.
            return 0;
        case WM_SETFOCUS:
            if (id == kPathField) {
                // Default handling first, so the field has the focus when Edit1Enter runs.
                const LRESULT result = DefSubclassProc(field, message, wParam, lParam);
                controls.events_.Edit1Enter();
                return result;
            }
            break;
        case WM_SETCURSOR:
            // An arrow over the client area in place of the field's own cursor; other hit areas
            // keep the default.
            if (LOWORD(lParam) == HTCLIENT) {
                SetCursor(LoadCursorW(nullptr, IDC_ARROW));
                return TRUE;
            }
            break;
        // Removed as the window goes, so the procedure is no longer called with this pointer.
        case WM_NCDESTROY: RemoveWindowSubclass(field, &FieldProcedure, id); break;
        default: break;
    }
    return DefSubclassProc(field, message, wParam, lParam);
}

}  // namespace packwell::win32
