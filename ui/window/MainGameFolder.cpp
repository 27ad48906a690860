// The game folder group: discovery at start-up, the validation every second and its handlers.
#include "platform/Utf8Path.h"
#include "core/gamefolder/GameFolder.h"
#include "ui/window/FolderLayout.h"
#include "core/gamefolder/LoadSettings.h"
#include "core/settings/Settings.h"
#include "ui/window/MainWindowState.h"
#include "platform/FileCallPath.h"

namespace packwell::window {

// Reads the stored settings with the launcher information, then puts the folder into GameDir, the
// path field and the folder picker, and restores both tick boxes.
void MainWindowState::LoadSettings() {
    const StartupSettings settings = packwell::LoadSettings(*SettingsIni, Launcher);
    GameDir = settings.GameDir;
    ShowGameDir(GameDir);
    SetPickerFolder(GameDir);
    SetTicks(settings.Turbo, settings.ExtraOptions);
}

bool MainWindowState::FindLauncherGameDir() { return packwell::FindLauncherGameDir(Launcher); }

void MainWindowState::SaveSettings() {
    settings::SaveSettings(*SettingsIni, {GameDir, TurboTicked(), SetupsTicked()});
}

// Runs each second from Timer5Timer and after every folder change. ModsDir and VersionModsDir are
// stored first, so a later check or download uses the folders of this validation.
void MainWindowState::ValidateGameFolder() {
    ShowGameDir(GameDir);
    const FolderCheck check = packwell::ValidateGameFolder(GameDir, Launcher);
    ModsDir = check.ModsDir;
    VersionModsDir = check.VersionModsDir;

    ShowFolderLabel(check.Label);
    ShowActions(check.ActionsShown());
    const Size window = WindowSize();
    const MainLayouts layouts = Layouts();
    // FolderLayoutRequest picks whether the window grows to the actions layout, shrinks to
    // compact, or stays. ReturnFromCleanup is passed so the window is not resized while it comes
    // back from the cleanup dialog.
    switch (FolderLayoutRequest(check.State, window, {layouts.compactWidth, layouts.compactHeight}, ReturnFromCleanup)) {
    case LayoutRequest::Actions: RequestActionsLayout(); break;
    case LayoutRequest::Compact: RequestCompactLayout(); break;
    case LayoutRequest::None: break;
    }

    ShowCopyTL(check.ShowCopyTL);
    // A width comes back only when the folder button must change. The TL button covers its last 33
    // px (344 to 377), so the button narrows while TL shows.
    if (const auto widthWanted = FolderButtonWidthRequest(check.ShowCopyTL, FolderButtonWidth()))
        AnimateFolderButton(*widthWanted, kLayoutSpeed, kCopyTLTask);

    GuardAgainstRunningGame();
}

void MainWindowState::Timer5Timer() {
    // The check works on the folders meanwhile; the first tick after it validates again.
    if (check_.Running()) return;
    Guarded([this] { ValidateGameFolder(); });
    // ReturnFromCleanup stays set until the window has reached the full width. Until then the
    // layout requests return nothing, and the return animation is not interrupted.
    if (ReturnFromCleanup && WindowSize().width == Layouts().fullWidth) ReturnFromCleanup = false;
}

void MainWindowState::sButtonSetFolderClick() {
    // A cancelled chooser keeps the old GameDir, but it is still saved and validated again.
    if (const auto chosen = ChooseFolder()) GameDir = *chosen;
    Guarded([this] {
        SaveSettings();
        ValidateGameFolder();
    });
}

void MainWindowState::sButtonCopyTLClick() {
    Guarded([this] {
        FindLauncherGameDir();  // when the file is gone, the folder found earlier stays
        GameDir = Launcher.GameDir;
        ShowGameDir(GameDir);
        SetPickerFolder(GameDir);
        ValidateGameFolder();
        SaveSettings();
    });
}

void MainWindowState::sButtonOpenFolderClick() {
    std::error_code error;
    const std::filesystem::path folder = PathFromUtf8(GameDir);
    // An empty path or a missing folder silently does nothing; the error_code overload keeps
    // is_directory from throwing.
    if (GameDir.empty() || !std::filesystem::is_directory(platform::FileCallPath(folder), error)) return;
    Guarded([&] { OpenFolder(folder); });
}

void MainWindowState::sEdit1DblClick() {
    CopyPathToClipboard();
    ShowFolderLabel(kLabelCopied);
    // The next validation rewrites the label: let it come a full second from now.
    StopTimer(MainTimer::Validation);
    // Restarting makes the next tick a full interval away; this is skipped once closing has begun.
    if (!Closing()) StartTimer(MainTimer::Validation);
}

void MainWindowState::GuardAgainstRunningGame() {
    // Created on the first validation and reused afterwards. Its callbacks pause the validation
    // timer around the warning and resume it unless the window is closing.
    if (!gameGuard_) {
        gameGuard_ = std::make_unique<GameGuard>(
            GamePlatform(), GameGuardWindow{.PauseTimer = [this] { StopTimer(MainTimer::Validation); },
                                            .ShowWarning = [this] { ShowGameWarning(); },
                                            .ResumeTimer = [this] {
                                                if (!Closing()) StartTimer(MainTimer::Validation);
                                            }});
    }
    gameGuard_->Check();
}

}  // namespace packwell::window
