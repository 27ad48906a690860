/*
 * Classifies the game folder by which subfolders exist, then packs the state, its label, both mods
 * paths and the TL decision into one FolderCheck. StateOf only tests whether folders exist,
 * LabelOf maps the state to text, and ValidateGameFolder derives every field from the same GameDir
 * string.
 */
#include "core/gamefolder/GameFolder.h"

#include <system_error>

#include "core/settings/SharedValues.h"
#include "platform/Utf8Path.h"
#include "platform/FileCallPath.h"

namespace fs = std::filesystem;

namespace packwell {

namespace {

// The error_code overload makes a missing path or denied access count as not a folder, rather than
// throwing.
bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(platform::FileCallPath(path), ec);
}

// Only A-Z is lowered, so the UTF-8 bytes of Cyrillic or other non-ASCII letters compare
// unchanged.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

FolderState StateOf(const std::string& GameDir) {
    // An empty string would become an empty path and be tested relative to the current folder, so
    // it is rejected first.
    if (GameDir.empty()) return FolderState::WrongPath;
    fs::path dir = PathFromUtf8(GameDir);
    if (!IsFolder(dir / "versions") || !IsFolder(dir / "assets")) return FolderState::WrongPath;
    if (!IsFolder(dir / "versions" / kGameVersion)) return FolderState::VersionMissing;
    return FolderState::Valid;
}

std::string LabelOf(FolderState state) {
    switch (state) {
        case FolderState::Valid: return kLabelValid;
        case FolderState::VersionMissing: return VersionMissingLabel();
        case FolderState::WrongPath: return kLabelWrongPath;
    }
    // Reached only for a value outside the three enumerators.
    return kLabelWrongPath;
}

}  // namespace

std::string VersionMissingLabel() { return std::string("Версия ") + kGameVersion + " отсутствует!"; }

bool SameIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

bool ShowCopyTL(const std::string& GameDir, const LauncherInfo& launcher) {
    // An empty launcher folder never offers TL, even when GameDir is empty too.
    return launcher.Found && !launcher.GameDir.empty() && !SameIgnoringAsciiCase(launcher.GameDir, GameDir);
}

FolderCheck ValidateGameFolder(const std::string& GameDir, const LauncherInfo& launcher) {
    FolderCheck check;
    check.State = StateOf(GameDir);
    check.Label = LabelOf(check.State);
    // The mods paths are filled even for WrongPath, built from GameDir as given.
    check.ModsDir = PathFromUtf8(GameDir) / "mods";
    check.VersionModsDir = check.ModsDir / kGameVersion;
    check.ShowCopyTL = ShowCopyTL(GameDir, launcher);
    return check;
}

}  // namespace packwell
