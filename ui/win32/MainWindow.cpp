/*
 * Runs the main window on Win32: registers and creates a captionless layered popup, builds
 * MainControls inside it, wires five progress bar adapters and the status log to a WindowQueue,
 * and routes the window's messages. MainWindowState gets two callbacks at construction: one posts
 * work through the queue to run inside Guarded, the other opens a program through the services.
 * Most other methods set or read controls for that state, converting between pixels and 96-dpi
 * units with the window's present dpi. Create must run before Show and before any method that uses
 * controls_, animations_ or cleanup_, which it makes; after WM_DESTROY controls_ is null.
 */
#include "ui/win32/MainWindow.h"

#include <cstring>

#include "ui/window/CleanupGeometry.h"
#include "core/settings/SharedValues.h"
#include "ui/win32/CleanupDialog.h"
#include "ui/win32/DpiScale.h"
#include "ui/win32/LayeredAlpha.h"
#include "ui/win32/NestedLoop.h"
#include "platform/win32/WideText.h"
#include "ui/win32/WorkArea.h"

namespace packwell::win32 {

namespace {

// Full layered window alpha.
constexpr BYTE kOpaque = 255;

std::string TextOf(HWND control) {
    // One more than the length for the terminator, then cut to what was copied: "Check" gives a
    // 6-character buffer resized to 5.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return platform::Narrow(text);
}

int Percent(window::BarValue value) {
    // value 3 of maximum 8 gives 300 / 8 = 37, truncated; long long keeps value * 100 from
    // overflowing int, and a maximum of 0 or below gives 0.
    return value.maximum > 0 ? static_cast<int>(static_cast<long long>(value.value) * 100 / value.maximum) : 0;
}

}  // namespace

// A window built this way gets a queue of its own.
MainWindow::MainWindow(WindowServices services) : MainWindow(std::move(services), std::make_shared<WindowQueue>()) {}

MainWindow::MainWindow(WindowServices services, std::shared_ptr<WindowQueue> queue)
    : MainWindowState(
          [queue, this](std::function<void()> work) {
              // The work runs later on the window's thread, when the queue message is drained,
              // wrapped in Guarded.
              queue->Post([this, work = std::move(work)] { Guarded(work); });
          },
          [this](const auto& file, const auto& dir) { services_.openProgram(file, dir); }),
      services_(std::move(services)),
      queue_(std::move(queue)) {}

MainWindow::~MainWindow() {
    // Cleared first so no new log line posts work that uses the controls.
    StatusLog.SetListener(nullptr);
    // Running workers are stopped and joined while the bars and the log they use still exist.
    StopJobs();
    EndRun();
    animations_.reset();
    cleanup_.reset();
    // DestroyWindow sends WM_DESTROY, which releases controls_.
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
}

bool MainWindow::Create(HINSTANCE instance) {
    LoadProgramValues();
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kMainWindowClass;
    // The icon the resource script gives the program (1), in both sizes Windows asks for.
    windowClass.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    // The small icon is loaded at the system's small icon size.
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), 0));
    // A second window in one process (the tests) finds the class registered already.
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;

    // No system caption or border: the client area is the whole window. The system menu (close
    // only) keeps Alt+F4 and the task bar's close; WS_EX_APPWINDOW gives the popup its task bar
    // entry, which shows the caption the title bar shows too. The size comes with the controls.
    const std::wstring caption = platform::Widen(Caption());
    // this goes in the create parameters for Procedure to store at WM_NCCREATE; messages sent
    // during this call come before window_ is set and go to DefWindowProcW. The size is 0 by 0
    // until the controls exist.
    window_ = CreateWindowExW(WS_EX_LAYERED | WS_EX_APPWINDOW, kMainWindowClass, caption.c_str(),
                              WS_POPUP | WS_SYSMENU | WS_CLIPCHILDREN, 0, 0, 0, 0, nullptr, nullptr, instance, this);
    if (!window_) return false;
    // Attached before anything posts work or starts a timer.
    queue_->Attach(window_);
    timers_.Attach(window_);
    animations_ = std::make_unique<WindowAnimations>(window_);
    // The controls are sized for the dpi of the window's own screen.
    const int dpi = WindowDpi(window_);
    controls_ = std::make_unique<MainControls>(window_, dpi, static_cast<MainControlEvents&>(*this));
    // Layouts reads control placements back in 96-dpi units, so it needs the controls; the compact
    // size is then scaled to the window's dpi.
    const window::MainLayouts layouts = Layouts();
    SetWindowPos(window_, nullptr, 0, 0, ScaleFrom96(layouts.compactWidth, dpi),
                 ScaleFrom96(layouts.compactHeight, dpi), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (int i = 0; i < 5; ++i) {
        const int number = i + 1;
        // Each adapter gets this thread's id, a setter writing a percentage to bar number i + 1,
        // and a way to post work through the queue.
        barAdapters_[i] = std::make_unique<Win32ProgressBar>(
            GetCurrentThreadId(), [this, number](window::BarValue value) { controls_->SetProgress(number, Percent(value)); },
            [queue = queue_](std::function<void()> work) { queue->Post(std::move(work)); });
    }
    // Queued even from this thread, so lines from workers and from here keep one order.
    StatusLog.SetListener([this, queue = queue_](const std::vector<std::string>& lines) {
        // The lines are copied into the closure, so they live until the queue drains.
        queue->Post([this, lines] { controls_->AppendLog(lines); });
    });
    cleanup_ = std::make_unique<CleanupDialog>(*this);
    // Opaque until the closing fade lowers it.
    SetWindowAlpha(window_, kOpaque);
    // Its ticks call Timer1Timer.
    StartTimer(window::MainTimer::Startup);
    return true;
}

void MainWindow::Show() {
    RECT r{};
    GetWindowRect(window_, &r);
    // Centred at the window's present size; focus then goes to Button1, off every layout's visible
    // area.
    const POINT corner = CentredInWorkArea(r.right - r.left, r.bottom - r.top);
    SetWindowPos(window_, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    FocusButton1();
}

LRESULT CALLBACK MainWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Stores the pointer given to CreateWindowExW on one of the first messages the window gets.
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages before window_ is set, or for another window of the class, get default handling.
    if (!self || self->window_ != window) return DefWindowProcW(window, message, wParam, lParam);
    return self->Handle(message, wParam, lParam);
}

LRESULT MainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT handled = 0;
    // The controls look first; what they handle returns their result.
    if (controls_ && controls_->HandleWindowMessage(message, wParam, lParam, handled)) return handled;
    switch (message) {
        case WindowQueue::kMessage:
            queue_->Drain();
            return 0;
        case WM_TIMER:
            // An id FromId does not know falls through to default handling.
            if (const auto timer = MainTimers::FromId(wParam)) {
                switch (*timer) {
                    case window::MainTimer::Startup: Timer1Timer(); break;
                    case window::MainTimer::Validation: Timer5Timer(); break;
                    case window::MainTimer::Dispatcher: Timer6Timer(); break;
                }
                return 0;
            }
            break;
        case WM_CLOSE:
            // Every close request is refused: the closing sequence ends the program instead.
            FormCloseQuery();
            return 0;
        case WM_DPICHANGED: {
            // Moved to a screen of another scale: take the size Windows proposes for it, so the
            // window keeps its size in points rather than in pixels.
            const RECT& proposed = *reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window_, nullptr, proposed.left, proposed.top, proposed.right - proposed.left,
                         proposed.bottom - proposed.top, SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_DESTROY:
            // The controls are destroyed while the window and its children still exist; later
            // calls through controls_ would find it null.
            controls_.reset();
            return 0;
        default: break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

RECT MainWindow::Placement96(HWND control) const {
    RECT r{};
    GetWindowRect(control, &r);
    // Two points of the screen rect are mapped to the parent's client coordinates, then scaled to
    // 96 dots per inch.
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    const int dpi = WindowDpi(window_);
    return {ScaleTo96(r.left, dpi), ScaleTo96(r.top, dpi), ScaleTo96(r.right, dpi), ScaleTo96(r.bottom, dpi)};
}

window::MainLayouts MainWindow::Layouts() const {
    const RECT folderGroup = Placement96(controls_->sGroupBox2);
    return window::MainLayouts::From({folderGroup.right, folderGroup.bottom,
                                      Placement96(controls_->sGroupBox3).bottom, Placement96(controls_->sGroupBox1).right,
                                      Placement96(controls_->sProgressBar1).bottom});
}

int MainWindow::FolderGroupBottom() const { return Placement96(controls_->sGroupBox2).bottom; }

window::Size MainWindow::WindowSize() const {
    RECT r{};
    GetWindowRect(window_, &r);
    const int dpi = WindowDpi(window_);
    return {ScaleTo96(r.right - r.left, dpi), ScaleTo96(r.bottom - r.top, dpi)};
}

int MainWindow::WindowTop() const {
    RECT r{};
    GetWindowRect(window_, &r);
    return ScaleTo96(r.top, WindowDpi(window_));
}

window::Size MainWindow::ScreenSize() const {
    const int dpi = WindowDpi(window_);
    return {ScaleTo96(GetSystemMetrics(SM_CXSCREEN), dpi), ScaleTo96(GetSystemMetrics(SM_CYSCREEN), dpi)};
}

void MainWindow::ShowError(const std::exception& error) {
    MessageBoxW(window_, platform::Widen(error.what()).c_str(), platform::Widen(window::kApplicationTitle).c_str(),
                MB_OK | MB_ICONERROR);
}

FutureDownloads::ProgressBar* MainWindow::BarAdapter(int number) const {
    // Numbers 1 to 5 map to slots 0 to 4; any other number gives null.
    return number >= 1 && number <= 5 ? barAdapters_[number - 1].get() : nullptr;
}

void MainWindow::ShowGameDir(const std::string& dir) { controls_->SetPathText(dir); }

std::optional<std::string> MainWindow::ChooseFolder() { return services_.chooseFolder(window_, pickerFolder_); }

void MainWindow::ShowFolderLabel(const std::string& text) { controls_->SetLabelText(text); }

void MainWindow::ShowActions(bool shown) {
    // The group is disabled as well as hidden, and the two title bar items follow it.
    controls_->Enable(controls_->sGroupBox3, shown);
    controls_->Show(controls_->sGroupBox3, shown);
    controls_->Show(controls_->sTitleItem0, shown);
    controls_->Show(controls_->sTitleItem1, shown);
}

void MainWindow::ShowCopyTL(bool shown) {
    controls_->Enable(controls_->sButtonCopyTL, shown);
    controls_->Show(controls_->sButtonCopyTL, shown);
}

int MainWindow::FolderButtonWidth() const {
    const RECT r = Placement96(controls_->sButtonSetFolder);
    return r.right - r.left;
}

void MainWindow::AnimateFolderButton(int width, double speed, const std::string& task) {
    anim::Targets to;
    to.Width = width;
    // Only the width is set in the targets.
    animations_->Animate(controls_->sButtonSetFolder, to, speed, task);
}

void MainWindow::CopyPathToClipboard() {
    const std::wstring text = platform::Widen(controls_->PathText());
    // If the clipboard cannot be opened nothing is copied.
    if (!OpenClipboard(window_)) return;
    EmptyClipboard();
    // Includes the terminator: "abc" needs 4 wide characters, 8 bytes.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        std::memcpy(GlobalLock(memory), text.c_str(), bytes);
        GlobalUnlock(memory);
        // The clipboard owns the memory once it takes it.
        if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    }
    CloseClipboard();
}

bool MainWindow::TurboTicked() const { return controls_->Checked(controls_->sCheckBox1); }
bool MainWindow::SetupsTicked() const { return controls_->Checked(controls_->sCheckBox2); }

void MainWindow::SetTicks(bool turbo, bool setups) {
    controls_->SetChecked(controls_->sCheckBox1, turbo);
    controls_->SetChecked(controls_->sCheckBox2, setups);
}

std::string MainWindow::CheckCaption() const { return TextOf(controls_->sButtonCheck); }
std::string MainWindow::DownloadCaption() const { return TextOf(controls_->sButtonDownload); }

// The :: reaches the API past this member of the same name.
void MainWindow::EnableWindow(bool enabled) { ::EnableWindow(window_, enabled ? TRUE : FALSE); }
void MainWindow::EnableDownload(bool enabled) { controls_->Enable(controls_->sButtonDownload, enabled); }
void MainWindow::FocusDownload() { SetFocus(controls_->sButtonDownload); }
void MainWindow::FocusButton1() { SetFocus(controls_->Button1); }

namespace {

// Handles the window's messages until woken, each message looked at once handled.
class Win32EventWait final : public window::EventWait {
public:
    void Run() override {
        // Wake only sets the flag, so the loop ends after the message whose handler called it
        // returns.
        HandleMessagesUntil([this] { return woken_; });
    }
    void Wake() override { woken_ = true; }

private:
    bool woken_ = false;
};

}  // namespace

std::unique_ptr<window::EventWait> MainWindow::NewEventWait() { return std::make_unique<Win32EventWait>(); }

WindowRect MainWindow::WindowPlace() const {
    RECT place{};
    GetWindowRect(window_, &place);
    return {place.left, place.top, place.right - place.left, place.bottom - place.top};
}

void MainWindow::ShowCleanupDialogAt(const WindowRect& place) {
    cleanup_->SelectSkin(controls_->SkinName());
    // Width and height become right and bottom: left 100 and width 300 give right 400.
    cleanup_->ShowAt({place.left, place.top, place.left + place.width, place.top + place.height});
}

void MainWindow::AnimateCleanupDialog(const anim::Targets& to, double speed, const std::string& task) {
    animations_->Animate(cleanup_->Handle(), to, speed, task);
}

void MainWindow::ShowInPlace(const RECT& place) {
    SetWindowPos(window_, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Show centres the window in the work area again, so only the size of place stays.
    Show();
}

void MainWindow::ShowStatusGroup() { controls_->Show(controls_->sGroupBox1, true); }

void MainWindow::ShowBar(int number, bool shown) { controls_->Show(controls_->ProgressBar(number), shown); }

void MainWindow::SetFirstBarWidth(int width) {
    const int dpi = WindowDpi(window_);
    const RECT first = Placement96(controls_->sProgressBar1);
    // The width is in 96-dpi units; the height is the bar's present one, scaled back to pixels.
    SetWindowPos(controls_->sProgressBar1, nullptr, 0, 0, ScaleFrom96(width, dpi), ScaleFrom96(first.bottom - first.top, dpi),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int MainWindow::ClientAreaWidth() const {
    const RECT client = Placement96(controls_->sClient);
    return client.right - client.left;
}

void MainWindow::ScrollLogToEnd() {
    const LRESULT count = SendMessageW(controls_->sMemo1, LB_GETCOUNT, 0, 0);
    // An empty log is left as it is.
    if (count > 0) SendMessageW(controls_->sMemo1, LB_SETTOPINDEX, static_cast<WPARAM>(count - 1), 0);
}

void MainWindow::ShowErrorMessage(const std::string& title, const std::string& text) {
    MessageBoxW(window_, platform::Widen(text).c_str(), platform::Widen(title).c_str(), MB_OK | MB_ICONERROR);
}

void MainWindow::AnimateWindow(const anim::Targets& to, double speed, const std::string& task) {
    animations_->Animate(window_, to, speed, task);
}

void MainWindow::StopAnimations() {
    if (animations_) animations_->Stop();
}

void MainWindow::PumpEvents() {
    // A millisecond's sleep before the pending messages, so a polling loop does not spin.
    Sleep(1);
    HandlePendingMessages();
}

void MainWindow::SetAlpha(int alpha) { SetWindowAlpha(window_, static_cast<BYTE>(alpha)); }

// Sent straight to Handle, where FormCloseQuery runs and the window is not destroyed.
void MainWindow::RequestClose() { SendMessageW(window_, WM_CLOSE, 0, 0); }

}  // namespace packwell::win32
