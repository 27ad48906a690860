/*
 * Runs the compatibility check from the command line and judges its result. CheckFolder picks and
 * validates the game folder, builds a CheckRequest, takes the run lock, runs
 * RunCompatibilityCheck, and turns each failure into a plain message on `err`. The lock is taken
 * before the check and moved into the returned CheckedFolder, so it is held for as long as a
 * caller keeps that result. OutOfStep judges a CheckedFolder from its lists and from disk.
 * RunCheckOnly joins the two, streaming log lines to `out` and mapping the outcome to an
 * ExitStatus.
 */
#include "tools/packwell-sync/CheckMode.h"

#include <algorithm>
#include <exception>

#include "core/check/CheckTexts.h"
#include "core/check/CompatibilityCheck.h"
#include "core/check/RunLockWait.h"
#include "core/cleanup/Cleanup.h"
#include "core/sync/InStep.h"
#include "core/settings/IniFile.h"
#include "core/settings/SharedValues.h"
#include "platform/Utf8Path.h"
#include "net/FutureDownloads/FutureDownloads.h"
#include "tools/packwell-sync/GameDirChoice.h"
#include "tools/packwell-sync/ServerAddress.h"
#include "tools/packwell-sync/StopSignal.h"

namespace packwell::cli {

std::optional<CheckedFolder> CheckFolder(const Options& options, StatusLog& log, std::ostream& err) {
    const GameDirChoice choice = ChooseGameDir(options.gameDir);
    // An unusable folder stops here, before any lock is taken or any network is touched.
    if (choice.check.State != FolderState::Valid) {
        err << choice.check.Label << "\n";
        err << "Папка игры: " << Utf8FromPath(choice.gameDir) << "\n";
        return std::nullopt;
    }

    EnsureAppDataDir();
    CheckRequest request;
    // A `--server` value was already normalised by ParseArguments; otherwise the built-in address
    // is used.
    request.baseUrl = options.server.value_or(BaseUrl());
    request.manifestPath = ManifestIniPath();
    request.modsDir = choice.check.ModsDir;
    request.versionModsDir = choice.check.VersionModsDir;
    // A server on this machine is reached without any network.
    request.isConnected = [server = request.baseUrl] {
        return IsLoopbackServer(server) || FutureDownloads::IsInternetConnected();
    };

    request.cancel = &StopRequested();
    request.keys = options.keys;

    // A script must not hang behind a window left open: it is told at once.
    auto runLock = std::make_shared<platform::RunLock>();
    // Only a Busy answer stops the check; any other outcome of TryTake lets it go on.
    if (runLock->TryTake(RunLockPath(request.manifestPath)) == platform::RunLock::Take::Busy) {
        err << check_texts::kOtherRunBusy << "\n";
        return std::nullopt;
    }

    // `lists` starts empty and is filled by RunCompatibilityCheck through `checked.lists`.
    CheckedFolder checked{choice.check, request.baseUrl, {}, runLock};
    const CheckOutcome outcome = RunCompatibilityCheck(log, request, checked.lists);
    // Every result except Checked gives nothing back, each with its own message.
    switch (outcome.result) {
        case CheckResult::NoConnection:
            err << "Нет подключения к сети.\n";
            return std::nullopt;
        case CheckResult::ManifestNotFetched:
            err << "Не удалось загрузить конфиг " << request.baseUrl << "/Update";
            if (!outcome.detail.empty()) err << ": " << outcome.detail;
            err << "\n";
            return std::nullopt;
        case CheckResult::ManifestRefused:
            // The reason is in the log already.
            err << "Конфиг " << request.baseUrl << "/Update отклонён, ничего не сделано.\n";
            return std::nullopt;
        case CheckResult::Checked:
            break;
    }
    return checked;
}

bool OutOfStep(const CheckedFolder& checked) {
    const SyncLists& lists = checked.lists;
    // A missing entry, or a listed mod that is not a regular file, is enough on its own, so
    // deletions are not looked at.
    if (!lists.MissingList.empty() || !EveryListedModInPlace(lists, checked.folder.VersionModsDir)) return true;
    // Files the player keeps on the white-list are no work: the cleanup would leave them.
    const auto items = FillCleanupList(lists.DeleteList, checked.folder.VersionModsDir, IniFile(SettingsIniPath()));
    // Only ticked items count: a DeleteList of three files, all on the white-list, gives false.
    return std::any_of(items.begin(), items.end(), [](const CleanupItem& item) { return item.ticked; });
}

ExitStatus RunCheckOnly(const Options& options, std::ostream& out, std::ostream& err) {
    try {
        StatusLog log;
        // Printed as the window's log would show them, each line as soon as it is written.
        log.SetListener([&out](const std::vector<std::string>& lines) {
            for (const auto& line : lines) out << line << "\n";
            out.flush();
        });
        const auto checked = CheckFolder(options, log, err);
        if (!checked) return ExitStatus::CouldNotCheck;
        // An in-step folder exits with 0, one with work left exits with 1, and a failed check
        // exits with 2.
        return OutOfStep(*checked) ? ExitStatus::WorkToDo : ExitStatus::InStep;
    } catch (const std::exception& e) {
        err << "Проверка прервана: " << e.what() << "\n";
        return ExitStatus::CouldNotCheck;
    }
}

}  // namespace packwell::cli
