/*
 * Writes the three user choices, one string and two booleans, under the shared section name,
 * folder first.
 */
#include "core/settings/Settings.h"

namespace packwell::settings {

void SaveSettings(const IniFile& ini, const SettingsValues& values) {
    ini.WriteString(kSection, kGameFolder, values.GameFolder);
    ini.WriteBool(kSection, kTurbo, values.Turbo);
    ini.WriteBool(kSection, kExtraOptions, values.ExtraOptions);
}

}  // namespace packwell::settings
