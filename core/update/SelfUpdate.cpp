/*
 * Runs the start-up update check. CheckForUpdate first asks about the connection, then reads the
 * announced version from the manifest as fetched and, with keys, judged. A matching version ends
 * the check quietly. Otherwise it refuses unsafe version text, asks whether the exchange could
 * complete, asks the player, and downloads the new program and places it under a temporary name.
 * It then notes the old file for ReplacedProgram and hands over to the exchange. UpdateEnvironment
 * carries every outside dependency as values and functions; ForThisProgram fills them for the
 * running program.
 */
#include "core/update/SelfUpdate.h"

#include <exception>
#include <system_error>

#include "Addons/Custom/AllInOne/AllInOne.h"
#include "platform/Utf8Path.h"
#include "core/settings/IniFile.h"
#include "core/trust/TrustedFetch.h"
#include "core/settings/SharedValues.h"
#include "core/update/NewProgram.h"
#include "core/update/ReplacedProgram.h"
#include "net/FutureDownloads/FutureDownloads.h"
#include "platform/Processes.h"
#include "platform/FileCallPath.h"

namespace fs = std::filesystem;

namespace packwell {
namespace {

// What the server announces. A manifest that does not arrive, or that the client's keys refuse,
// reads as the defaults: no update.
struct Announcement {
    std::string version;
    std::optional<platform::Sha256Digest> sha256;  // the new program's, when a signed manifest gives it
};

Announcement Announced(const UpdateEnvironment& env) {
    const fs::path manifest = env.appDataDir / "Update.ini";
    std::error_code ec;
    // FetchTrustedManifest expects the caller to have removed the old manifest; a failed removal
    // is ignored.
    fs::remove(platform::FileCallPath(manifest), ec);
    const FetchedManifest fetched = FetchTrustedManifest(
        {.baseUrl = env.baseUrl, .manifestPath = manifest, .keys = env.keys, .wait = {.silence = env.answerWait}});
    // An unusable manifest announces the current version, which CheckForUpdate then reads as up to
    // date.
    if (!fetched.Usable()) return {env.currentVersion, std::nullopt};
    // The bytes that were judged, not the file read again.
    Announcement announced{fetched.ini.ReadString("Update", "lastversion", env.currentVersion), std::nullopt};
    // Only an accepted signed manifest sets programs, so sha256 stays empty in every other case.
    if (fetched.programs) announced.sha256 = fetched.programs->Of(OwnClientProgram());
    return announced;
}

// Keys that are present but not marked required change nothing in the download or placing.
bool KeysRequired(const UpdateEnvironment& env) { return env.keys && env.keys->required; }

// Downloads, checks and places the new program beside the running one under `tempName`.
bool PlaceNewProgram(const UpdateEnvironment& env, const std::string& url, std::int64_t announcedLength,
                     const std::string& tempName, const std::optional<platform::Sha256Digest>& sha256) {
    // The download lands in the data folder first and moves beside the running program only after
    // every check passes, so the program's folder never holds a rejected or half-downloaded file.
    const fs::path downloaded = env.appDataDir / PathFromUtf8(tempName);
    const fs::path placed = env.programPath.parent_path() / PathFromUtf8(tempName);
    std::error_code ec;
    // With keys, a program the signed manifest does not name by its digest never runs.
    if (KeysRequired(env) && !sha256) return false;
    // Without required keys no digest is passed, even when the manifest gave one; a failed
    // download, or a file that is not a usable program, is removed.
    if (!FutureDownloads::Download(url, downloaded, {.sha256 = KeysRequired(env) ? sha256 : std::nullopt}) ||
        CheckNewProgram(downloaded, announcedLength) != NewProgramVerdict::Ok) {
        fs::remove(platform::FileCallPath(downloaded), ec);
        return false;
    }
    // A move that fails would leave the exchange deleting the old program with nothing to
    // put in its place.
    if (!AllInOne::MoveFileReplacing(downloaded, placed, /*FailIfExists=*/false)) {
        fs::remove(platform::FileCallPath(downloaded), ec);
        return false;
    }
    // The execute bits are added for owner, group and others; a failure here is ignored and still
    // returns true.
    fs::permissions(platform::FileCallPath(placed), fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add, ec);
    return true;
}

}  // namespace

UpdateEnvironment UpdateEnvironment::ForThisProgram() {
    return {.currentVersion = CurrentVersion(),
            .baseUrl = BaseUrl(),
            .appDataDir = AppDataDir(),
            .programPath = platform::OwnExecutablePath(),
            .isConnected = [] { return FutureDownloads::IsInternetConnected(); },
            .exchange = [](const std::string& newName, const std::string& tempName) {
                AllInOne::ReplaceSelfViaBatch(newName, tempName);
            },
            .exchangeBlock = [](const std::string& newName) {
                return ExchangeBlockFor(platform::OwnExecutablePath(), newName);
            }};
}

bool EndsProcess(UpdateOutcome outcome) {
    // Declined, Failed and HandedOver end the process; the three outcomes tested here let the
    // start-up go on.
    return outcome != UpdateOutcome::NoConnection && outcome != UpdateOutcome::UpToDate &&
           outcome != UpdateOutcome::Blocked;
}

bool StartupUpdateEndsProgram(const std::filesystem::path& appDataDir, UpdateDialogs& dialogs, const TrustKeys& keys) {
    UpdateEnvironment env = UpdateEnvironment::ForThisProgram();
    // Only the data folder and the keys replace what ForThisProgram set.
    env.appDataDir = appDataDir;
    env.keys = &keys;
    return EndsProcess(CheckForUpdate(env, dialogs));
}

UpdateOutcome CheckForUpdate(const UpdateEnvironment& env, UpdateDialogs& dialogs) {
    if (!env.isConnected()) {
        dialogs.Show(UpdateNoConnection());
        return UpdateOutcome::NoConnection;
    }

    const Announcement announcement = Announced(env);
    const std::string& announced = announcement.version;
    // Only equality is tested, so any differing version counts as an update, an older one
    // included.
    if (announced == env.currentVersion) return UpdateOutcome::UpToDate;

    const auto fail = [&] {
        dialogs.Show(UpdateDownloadFailed());
        return UpdateOutcome::Failed;
    };
    // The version becomes part of the new file name, so text outside the allowed set fails before
    // anything is downloaded.
    if (!IsSafeVersionText(announced)) return fail();

    const BlockedUpdateNote note(env.appDataDir);
    // An empty exchangeBlock function means nothing is checked and the update goes ahead.
    const ExchangeBlock block = env.exchangeBlock ? env.exchangeBlock(NewProgramFileName(announced)) : ExchangeBlock::None;
    if (block != ExchangeBlock::None) {
        // The note matches version, block kind and program path together, so the box shows again
        // when any of them changes, for example a newer version or a moved program.
        if (!note.Told(announced, block, env.programPath)) {
            dialogs.Show(block == ExchangeBlock::FolderNotWritable
                             ? UpdateFolderNotWritable(announced, Utf8FromPath(env.programPath.parent_path()))
                             : UpdateNameNotWritable(announced, Utf8FromPath(env.programPath.filename())));
            note.Remember(announced, block, env.programPath);
        }
        return UpdateOutcome::Blocked;
    }
    // Clearing the note once nothing blocks means a later block, even for the same version, is
    // told again.
    note.Forget();

    const std::string url = env.baseUrl + NewProgramServerPath();
    // The size feeds both the question and the length test; when it is negative, CheckNewProgram
    // skips that test.
    const std::int64_t announcedLength = FutureDownloads::RemoteFileSize(url);
    if (!dialogs.Show(UpdateQuestion(announced, announcedLength))) return UpdateOutcome::Declined;

    const std::string tempName = NewProgramTempName();
    if (!PlaceNewProgram(env, url, announcedLength, tempName, announcement.sha256)) return fail();

    // Noted before the exchange so that the next start's ReplacedProgram::Tidy removes the old
    // file or reports it; the note is written even when the exchange then throws.
    ReplacedProgram(env.appDataDir).Remember(env.programPath);
    try {
        env.exchange(NewProgramFileName(announced), tempName);
    } catch (const std::exception&) {
        // The script could not be written: the old program stays, and so must nothing else.
        std::error_code ec;
        // The same path PlaceNewProgram placed the file at: the program's folder joined with
        // tempName.
        fs::remove(platform::FileCallPath(env.programPath.parent_path() / PathFromUtf8(tempName)), ec);
        return fail();
    }
    return UpdateOutcome::HandedOver;
}

}  // namespace packwell
