/*
 * Builds each message box of the update check as its box kind, text and caption, with the
 * announced version, size, folder or file name inserted where it applies. Line breaks within the
 * texts are \r\n, and the captions carry the program name with the version, or a shared error
 * caption.
 */
#include "core/update/UpdateMessages.h"

#include "Addons/Custom/AllInOne/AllInOne.h"

namespace packwell {
namespace {
constexpr std::int8_t kTwoDecimals = -2;  // the byte 254 the question passes
}

// The announced length reaches AllInOne::FormatSize as a double, together with the two-decimals
// flag.
UpdateMessage UpdateQuestion(const std::string& announcedVersion, std::int64_t announcedLength) {
    return {UpdateBox::Question,
            "Размер обновления: " + AllInOne::FormatSize(kTwoDecimals, static_cast<double>(announcedLength)) +
                "\r\n\r\nДля продолжения нажмите ОК",
            "Packwell Brenvik " + announcedVersion};
}

// This box and the no-connection box share one caption and carry no variable text.
UpdateMessage UpdateDownloadFailed() {
    return {UpdateBox::DownloadFailed, "Не удалось скачать файл обновления.\r\nПрограмма будет закрыта.", "Ошибка"};
}

UpdateMessage UpdateNoConnection() {
    return {UpdateBox::NoConnection, "К сожалению, проверить обновления не удалось.", "Ошибка"};
}

// The folder stands on a line of its own, between the reason and what the player can do.
UpdateMessage UpdateFolderNotWritable(const std::string& announcedVersion, const std::string& folder) {
    return {UpdateBox::CannotInstall,
            "Новую версию " + announcedVersion + " не удалось установить: в папку программы нельзя записывать.\r\n" +
                folder + "\r\n\r\nПереместите Packwell в папку, куда можно записывать (например, в «Документы» или на "
                "Рабочий стол), и запустите его оттуда.\r\nСейчас запустится текущая версия.",
            "Packwell Brenvik " + announcedVersion};
}

// The file name stands on a line of its own, between the two halves of the reason.
UpdateMessage UpdateNameNotWritable(const std::string& announcedVersion, const std::string& name) {
    return {UpdateBox::CannotInstall,
            "Новую версию " + announcedVersion + " не удалось установить: имя файла программы\r\n" + name +
                "\r\nнельзя записать в сценарий обновления.\r\n\r\nПереименуйте файл латинскими буквами (например, "
                "Packwell.exe) и запустите его снова.\r\nСейчас запустится текущая версия.",
            "Packwell Brenvik " + announcedVersion};
}

// The caption here carries no version, unlike the question and the blocked-update boxes.
UpdateMessage UpdateOldProgramLeft(const std::string& oldProgram) {
    return {UpdateBox::Notice,
            "Packwell обновлён, но файл прежней версии удалить не удалось:\r\n" +
                oldProgram + "\r\n\r\nЭтот файл больше не нужен, его можно удалить.",
            "Packwell Brenvik"};
}

}  // namespace packwell
