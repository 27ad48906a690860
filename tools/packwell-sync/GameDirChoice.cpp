/*
 * Picks the game folder and validates it: the `--game-dir` path if one was given, else the GameDir
 * that LoadSettings reads from Settings.ini. `launcher` is filled only in that second case and is
 * passed to validation either way.
 */
#include "tools/packwell-sync/GameDirChoice.h"

#include "core/settings/IniFile.h"
#include "core/gamefolder/LoadSettings.h"
#include "core/settings/SharedValues.h"
#include "platform/Utf8Path.h"

namespace packwell::cli {

GameDirChoice ChooseGameDir(const std::optional<std::filesystem::path>& given) {
    LauncherInfo launcher;
    std::string gameDir;
    if (given) {
        gameDir = Utf8FromPath(*given);
    } else {
        gameDir = LoadSettings(IniFile(SettingsIniPath()), launcher).GameDir;
    }
    return {PathFromUtf8(gameDir), ValidateGameFolder(gameDir, launcher)};
}

}  // namespace packwell::cli
