#include "core/cleanup/Cleanup.h"

#include <system_error>

#include "core/check/CheckTexts.h"
#include "core/manifest/ListedFiles.h"
#include "core/manifest/ModFileName.h"
#include "platform/Utf8Path.h"
#include "core/cleanup/KeptFiles.h"
#include "core/cleanup/WhiteList.h"
#include "platform/RemoveFile.h"

namespace fs = std::filesystem;

namespace packwell {
namespace {

constexpr const char* kSection = "Settings";
constexpr const char* kKey = "WhiteList";

WhiteList ReadWhiteList(const IniFile& settingsIni) {
    return WhiteList(settingsIni.ReadString(kSection, kKey, ""));
}

// Only a bare name inside the folder is ever removed, and only a file.
platform::RemoveOutcome DeleteModFile(const fs::path& versionModsDir, const std::string& name) {
    if (name.empty() || !IsBareFileName(name)) return platform::RemoveOutcome::Failed;
    return platform::RemoveFile(versionModsDir / PathFromUtf8(name));
}

// What the player can do about a file that stays.
std::string WhyNotDeleted(platform::RemoveOutcome outcome) {
    switch (outcome) {
        case platform::RemoveOutcome::Held:
            return "   Файл занят другой программой: закройте игру и удалите его снова.";
        case platform::RemoveOutcome::Denied:
            return "   Нет прав на удаление файла: удалите его вручную или дайте права на папку модов.";
        case platform::RemoveOutcome::Missing:
            return "   Файла уже нет в папке модов.";
        default:
            return "   Это не файл или его не удалось удалить: проверьте папку модов вручную.";
    }
}

}  // namespace

std::vector<CleanupItem> FillCleanupList(const std::vector<std::string>& deleteList, const fs::path& versionModsDir,
                                         const IniFile& settingsIni) {
    std::vector<CleanupItem> items;
    items.reserve(deleteList.size());
    // Nothing else writes the white-list while the list fills.
    const KeptFiles kept(versionModsDir, ReadWhiteList(settingsIni));
    for (const auto& name : deleteList) items.push_back({name, !kept.Keeps(name)});
    return items;
}

CleanupResult DeleteTickedFiles(const std::vector<CleanupItem>& items, const fs::path& versionModsDir,
                                const std::vector<std::string>& listedMods, const IniFile& settingsIni,
                                StatusLog& log) {
    // Keeps first: a kept name then leaves an old run-together value whole before a released
    // one is cut out of it ("xa.jar" kept, "a.jar" released). A name both kept and released
    // (listed twice) is released, as its file is deleted.
    WhiteList kept = ReadWhiteList(settingsIni);
    for (const auto& item : items)
        if (!item.ticked) kept.Keep(item.name);
    for (const auto& item : items)
        if (item.ticked) kept.Release(item.name);
    settingsIni.WriteString(kSection, kKey, kept.Value());

    log.Console(1, false, "======Удаление лишних модов=====");
    CleanupResult result;
    // Taken now, not at the check: the folder may have changed since.
    const ListedFiles listed(versionModsDir, listedMods);
    for (const auto& item : items) {
        if (!item.ticked) continue;
        if (listed.Holds(item.name)) {
            log.Console(false, check_texts::ListedModKeptLine(item.name));
            ++result.listed;
        } else if (const auto outcome = DeleteModFile(versionModsDir, item.name);
                   outcome == platform::RemoveOutcome::Removed) {
            log.Console(false, "Удален мод: " + item.name);
            ++result.deleted;
        } else {
            log.Console(false, "Ошибка удаления мода: " + item.name);
            log.Console(false, WhyNotDeleted(outcome));
            ++result.failed;
        }
    }
    if (result.deleted > 0) log.Console(false, "=======Завершение удаления======");
    log.Console(false, "Кол-во удаленных файлов: " + std::to_string(result.deleted));
    return result;
}

}  // namespace packwell
