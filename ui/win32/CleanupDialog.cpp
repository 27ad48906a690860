/*
 * Builds the Win32 cleanup dialog, a top-most popup without a system frame, with a skinned title
 * bar and client panel whose controls come from the shared CleanupForm table through BuildForm.
 * Messages reach Handle through the static Procedure, which finds the object by the pointer passed
 * at creation. ShowAt centres the dialog at a given size and runs FormShow. ShowMainInPlace hands
 * the dialog's rectangle to the main window and hides the dialog. Presses on the dialog, its
 * panel, its title bar and its group start a drag only when sGroupBox1MouseDown allows it.
 */
#include "ui/win32/CleanupDialog.h"

#include "ui/window/CleanupGeometry.h"
#include "ui/win32/CheckList.h"
#include "ui/win32/DpiScale.h"
#include "ui/win32/FormBuilder.h"
#include "ui/win32/MainWindow.h"
#include "ui/win32/WorkArea.h"
#include "ui/win32/skin/SkinButton.h"
#include "ui/win32/skin/SkinPanel.h"
#include "ui/win32/skin/SkinTitleBar.h"
#include "ui/window/FormTable.h"

namespace packwell::win32 {

namespace {

// Only the delete button reports; a press on the dialog, its group or its text drags it.
class CleanupRoutes final : public FormRoutes {
public:
    CleanupRoutes(std::function<void()> del, std::function<void()> drag) : del_(std::move(del)), drag_(std::move(drag)) {}
    std::function<void()> Click(std::string_view name) override { return name == "sButtonDel" ? del_ : nullptr; }
    std::function<void(MouseButton)> Release(std::string_view) override { return {}; }
    std::function<void()> MouseMove(std::string_view) override { return {}; }
    std::function<void()> Press() override { return drag_; }
    // Made does nothing here; the dialog reads its controls from the returned map instead.
    void Made(const window::FormControl&, HWND) override {}

private:
    std::function<void()> del_;
    std::function<void()> drag_;
};

}  // namespace

CleanupDialog::CleanupDialog(MainWindow& main)
    : CleanupDialogState(main), mainWindow_(main), theme_(WindowDpi(main.Handle())) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kCleanupDialogClass;
    RegisterClassExW(&windowClass);  // a second dialog in one process finds it registered
    // On top of every window, with its own task bar entry while the main window is hidden.
    window_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_APPWINDOW, kCleanupDialogClass, L"Очистка лишних файлов",
                              WS_POPUP | WS_CLIPCHILDREN, 0, 0, theme_.Scale(kCleanupDialogWidth),
                              theme_.Scale(kCleanupDialogHeight), nullptr, nullptr, GetModuleHandleW(nullptr), this);

    SkinTitleBarSetup bar;
    bar.theme = &theme_;
    bar.onPress = [this] { BeginDrag(); };
    HWND close = nullptr;
    sTitleBar1 = CreateSkinTitleBar(window_, std::move(bar), &close);
    if (close) ShowWindow(close, SW_HIDE);  // no title-bar buttons at all

    SkinPanelSetup client;
    client.theme = &theme_;
    client.onPress = [this] { BeginDrag(); };
    sClient = CreateSkinPanel(window_, L"", {}, client);
    CleanupRoutes routes([this] { sButtonDelClick(); }, [this] { BeginDrag(); });
    // No title bar and no tool tips are passed, so any hints in the form are dropped, and a
    // TitleItem in the form would make Make throw.
    const MadeControls made = BuildForm(window::CleanupForm(), sClient, nullptr, nullptr, theme_, routes);
    // at throws std::out_of_range when the form has no control under that name.
    sGroupBox1 = made.at("sGroupBox1");
    sLabel1 = made.at("sLabel1");
    sCheckListBoxDel = made.at("sCheckListBoxDel");
    sButtonDel = made.at("sButtonDel");
    // Arrange runs here because the WM_SIZE sent during CreateWindowExW came before window_ was
    // set and was passed on to DefWindowProcW.
    Arrange();
}

CleanupDialog::~CleanupDialog() {
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
}

void CleanupDialog::SelectSkin(std::string_view name) {
    // The dialog and all its children are repainted only when Select reports a change of skin.
    if (theme_.Select(name)) RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CleanupDialog::ShowAt(const RECT& place) {
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    // Only the size of place is used; the position becomes the centred one.
    const POINT corner = CentredInWorkArea(width, height);
    // The window is positioned without being activated; activation comes from SetForegroundWindow
    // once it is shown.
    SetWindowPos(window_, HWND_TOPMOST, corner.x, corner.y, width, height, SWP_NOACTIVATE);
    FormShow();
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
}

std::vector<CleanupItem> CleanupDialog::Items() const { return CheckListItems(sCheckListBoxDel); }

void CleanupDialog::ShowItems(const std::vector<CleanupItem>& items) { SetCheckListItems(sCheckListBoxDel, items); }

void CleanupDialog::ShowMainInPlace() {
    RECT place{};
    // This rectangle is in screen coordinates and includes the whole window.
    GetWindowRect(window_, &place);
    mainWindow_.ShowInPlace(place);
    ShowWindow(window_, SW_HIDE);
}

void CleanupDialog::BeginDrag() {
    if (!sGroupBox1MouseDown()) return;
    ReleaseCapture();
    // After capture is released, SC_MOVE with HTCAPTION starts the system's move loop as if the
    // caption had been pressed; the loop ends when the mouse button is released.
    SendMessageW(window_, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
}

void CleanupDialog::Arrange() {
    RECT r{};
    GetClientRect(window_, &r);
    ArrangeTitleBar(sTitleBar1);
    const int side = theme_.Scale(kSideFrame);
    const int top = theme_.Scale(kTopFrame);
    // For example, a 400-pixel client with a scaled side of 5 gives a width of 390. The clamp
    // keeps a dialog narrower than its frames from going negative.
    const int width = std::max(0, static_cast<int>(r.right) - 2 * side);
    const int height = std::max(0, static_cast<int>(r.bottom) - top - side);
    SetWindowPos(sClient, nullptr, side, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT group{};
    GetWindowRect(sGroupBox1, &group);
    // The group keeps its own size (SWP_NOSIZE) and is centred in the client panel, in the panel's
    // coordinates.
    SetWindowPos(sGroupBox1, nullptr, (width - (group.right - group.left)) / 2, (height - (group.bottom - group.top)) / 2,
                 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK CleanupDialog::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE is the first message that carries the CREATESTRUCTW, so the object pointer is
    // stored before any other message uses it.
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* self = reinterpret_cast<CleanupDialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // While CreateWindowExW is still running, window_ is null, so those messages go to
    // DefWindowProcW and never reach Handle.
    if (!self || !self->window_) return DefWindowProcW(window, message, wParam, lParam);
    return self->Handle(message, wParam, lParam);
}

LRESULT CleanupDialog::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            Arrange();
            return 0;
        case WM_ERASEBKGND: {
            RECT r{};
            GetClientRect(window_, &r);
            // Returning 1 tells Windows the background is already erased in the skin's window
            // colour.
            FillRect(reinterpret_cast<HDC>(wParam), &r, theme_.WindowBrush());
            return 1;
        }
        // A press on the dialog's bare area starts a drag too, if the group allows it.
        case WM_LBUTTONDOWN:
            BeginDrag();
            return 0;
        case WM_CLOSE:
            // Nothing closes the dialog but "Удалить": the hidden main window would be lost.
            return 0;
        default: return DefWindowProcW(window_, message, wParam, lParam);
    }
}

}  // namespace packwell::win32
