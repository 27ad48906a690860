/*
 * Finds the game folder saved in the launcher's properties file. FindLauncherGameDir copies that
 * file to a path of the program's own, reads the copy and removes it on every exit path.
 * LauncherGameDirFromText scans the text line by line for the minecraft.gamedir key and unescapes
 * the first value found.
 */
#include "core/gamefolder/LauncherGameDir.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "core/gamefolder/PropertiesValue.h"
#include "core/settings/SharedValues.h"
#include "platform/AtomicFile.h"
#include "platform/FileCallPath.h"

namespace fs = std::filesystem;

namespace packwell {

namespace {

constexpr std::string_view kGameDirKey = "minecraft.gamedir";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\f'; }

std::string_view SkipBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    return s;
}

// The raw value when this line holds the game-folder key.
std::optional<std::string_view> GameDirValueOf(std::string_view line) {
    // Leading blanks are skipped first, so an indented "#" or "!" still marks a comment line.
    line = SkipBlanks(line);
    if (line.empty() || line.front() == '#' || line.front() == '!') return std::nullopt;
    if (!line.starts_with(kGameDirKey)) return std::nullopt;
    std::string_view rest = line.substr(kGameDirKey.size());
    if (!rest.empty() && !IsBlank(rest.front()) && rest.front() != '=' && rest.front() != ':')
        return std::nullopt;  // a longer key such as minecraft.gamedirs
    rest = SkipBlanks(rest);
    // Trace: "minecraft.gamedir = C:/g" leaves rest " = C:/g", then "= C:/g", then "C:/g" once the
    // single separator and its blanks are dropped. Only one separator goes, so
    // "minecraft.gamedir==x" gives "=x".
    if (!rest.empty() && (rest.front() == '=' || rest.front() == ':')) rest.remove_prefix(1);
    return SkipBlanks(rest);
}

std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(platform::FileCallPath(path), std::ios::binary);
    // Any failure to open is reported as io_error, whatever the real cause.
    if (!in) throw fs::filesystem_error("cannot open", path, std::make_error_code(std::errc::io_error));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw fs::filesystem_error("cannot read", path, std::make_error_code(std::errc::io_error));
    return text;
}

// Removes the copy however the read ends.
class CopyRemover {
public:
    explicit CopyRemover(const fs::path& path) : path_(path) {}
    ~CopyRemover() {
        std::error_code ignored;
        fs::remove(platform::FileCallPath(path_), ignored);
    }
    CopyRemover(const CopyRemover&) = delete;
    CopyRemover& operator=(const CopyRemover&) = delete;

private:
    // Holds a reference, so the path passed in must outlive the remover; files.Copy in
    // FindLauncherGameDir does.
    const fs::path& path_;
};

// Copies the launcher's file over a copy an earlier run left. copy_file with
// overwrite_existing refuses an existing target under mingw's library ("File exists").
void CopyOver(const fs::path& from, const fs::path& to) {
    const std::string text = ReadWholeFile(from);
    try {
        // A write error is rethrown as filesystem_error naming both paths, keeping its original
        // error code.
        platform::WriteFileAtomically(to, text);
    } catch (const std::system_error& e) {
        throw fs::filesystem_error("cannot copy", from, to, e.code());
    }
}

}  // namespace

LauncherFiles DefaultLauncherFiles() {
    return {RoamingDir() / ".tlauncher" / "legacy.properties", AppDataDir() / "legacy.properties"};
}

std::optional<std::string> LauncherGameDirFromText(std::string_view text) {
    // A UTF-8 byte order mark is dropped so that a key on the first line still matches.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline still counts: npos empties the rest and ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // The CR of a CR LF break is trimmed, so such files read like LF files.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (auto value = GameDirValueOf(line))
            return UnescapePropertiesValue(PropertiesLineToUtf8(*value));
    }
    return std::nullopt;
}

bool FindLauncherGameDir(LauncherInfo& launcher, const LauncherFiles& files) {
    std::error_code ec;
    // With no launcher file, the result is false and launcher is left untouched.
    if (!fs::is_regular_file(platform::FileCallPath(files.Settings), ec)) return false;
    fs::create_directories(platform::FileCallPath(files.Copy.parent_path()), ec);
    CopyRemover remover(files.Copy);
    // Copy and read errors propagate as exceptions; the remover still deletes the copy.
    CopyOver(files.Settings, files.Copy);
    // Found is set even when no line holds the key, and GameDir then keeps its previous value.
    if (auto dir = LauncherGameDirFromText(ReadWholeFile(files.Copy))) launcher.GameDir = std::move(*dir);
    launcher.Found = true;
    return true;
}

}  // namespace packwell
