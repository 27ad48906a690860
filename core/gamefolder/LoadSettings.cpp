/*
 * Chooses the starting game folder and the two switches from Settings.ini and the launcher's file.
 */
#include "core/gamefolder/LoadSettings.h"

#include "core/settings/Settings.h"
#include "core/settings/SharedValues.h"
#include "platform/Utf8Path.h"

namespace packwell {

StartupSettings LoadSettings(const IniFile& settingsIni, LauncherInfo& launcher, const LauncherFiles& files) {
    StartupSettings result;
    bool found = FindLauncherGameDir(launcher, files);
    std::string saved = settingsIni.ReadString(settings::kSection, settings::kGameFolder, "");
    // The launcher's folder is used only when no folder is saved and the launcher named one.
    // Otherwise the saved value wins, falling back to Roaming/.minecraft.
    if (found && saved.empty() && !launcher.GameDir.empty()) {
        result.GameDir = launcher.GameDir;
    } else {
        std::string fallback = Utf8FromPath(RoamingDir() / ".minecraft");
        result.GameDir = settingsIni.ReadString(settings::kSection, settings::kGameFolder, fallback);
    }
    // Both switches default to on when their key is absent.
    result.Turbo = settingsIni.ReadBool(settings::kSection, settings::kTurbo, true);
    result.ExtraOptions = settingsIni.ReadBool(settings::kSection, settings::kExtraOptions, true);
    return result;
}

}  // namespace packwell
