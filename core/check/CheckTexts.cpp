/*
 * Builds the status-log lines the compatibility check writes. Each warning line is a fixed prefix
 * followed by the name as VisibleText renders it. The count and summary lines put sizes through
 * the local Size helper, which calls AllInOne::FormatSize.
 */
#include "core/check/CheckTexts.h"

#include "Addons/Custom/AllInOne/AllInOne.h"
#include "core/log/VisibleText.h"
#include "core/manifest/Manifest.h"

namespace packwell::check_texts {
namespace {

// FormatSize's rounding byte 255: one decimal.
std::string Size(std::int64_t bytes) {
    // The byte count becomes a double, which holds every value exactly up to 2^53 bytes.
    return AllInOne::FormatSize(static_cast<std::int8_t>(-1), static_cast<double>(bytes));
}

}  // namespace

// The leading " ! " marks a warning line, unlike the "* " of a missing mod.
std::string UnsafeNameLine(std::string_view name) { return " ! Недопустимое имя файла: " + VisibleText(name); }

std::string UnsignedModLine(std::string_view name) {
    return " ! Мод без контрольной суммы (sha256) в подписанном конфиге, пропущен: " + VisibleText(name);
}

std::string ListedModKeptLine(std::string_view name) {
    return " ! Оставлен, это мод из списка сервера: " + VisibleText(name);
}

std::string SameFileLine(std::string_view name) {
    return " ! Имя совпадает с другим модом списка (один файл): " + VisibleText(name);
}

std::string HeldLine(std::string_view name) {
    return " ! Файл занят другой программой, закройте игру и проверьте снова: " + VisibleText(name);
}

std::string NotAFileLine(std::string_view name) {
    return " ! На месте мода лежит не файл (папка, канал или устройство), уберите его и проверьте снова: " +
           VisibleText(name);
}

std::string UnreadableLine(std::string_view name) {
    return " ! Файл не читается (занят другой программой или нет прав), закройте игру и проверьте снова: " +
           VisibleText(name);
}

// std::to_string prints the stated count unchanged, so a count of -3 shows as "-3 шт.".
std::string ServerCountLine(std::int64_t count, std::int64_t serverTotal) {
    return "Всего модов на сервере: " + std::to_string(count) + " шт. (" + Size(serverTotal) + ")";
}

// The line gives the stated count next to the bound kMaxManifestEntries, not the number of entries
// actually read.
std::string TooManyEntriesLine(const std::string& section, std::int64_t statedCount) {
    return " ! Слишком длинный список " + section + ": " + std::to_string(statedCount) +
           " шт., проверены первые " + std::to_string(kMaxManifestEntries);
}

// Both sizes and counts are printed as passed, with no check that deletable or missing is nonzero.
std::string Summary(std::size_t missing, std::int64_t missingTotal, std::size_t deletable) {
    return "======Завершение проверки=======\r\nОтсутствуют моды: " + std::to_string(missing) + " шт. (" +
           Size(missingTotal) + ")\r\nМожно удалить файлов: " + std::to_string(deletable) + " шт.";
}

}  // namespace packwell::check_texts
