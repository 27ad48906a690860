/*
 * Turns a DownloadResult's error into a short Russian phrase for the player, or an empty string
 * for success. Only the HttpStatus case also reads httpStatus, to name the code.
 */
#include "net/FutureDownloads/FutureDownloads.h"

namespace FutureDownloads {

std::string FailureText(const DownloadResult& result) {
    switch (result.error) {
        case DownloadError::None: return {};
        case DownloadError::FolderMissing: return "нет папки для файла";
        case DownloadError::TargetExists: return "файл с таким именем уже есть";
        case DownloadError::Transport: return "нет связи с сервером";
        case DownloadError::HttpStatus:
            // A status above 0 is named: 404 gives "сервер ответил кодом 404". A status of 0 means
            // no status line was recorded, so a general phrase is given instead.
            return result.httpStatus > 0 ? "сервер ответил кодом " + std::to_string(result.httpStatus)
                                         : "сервер не прислал файл";
        case DownloadError::Truncated: return "передача оборвалась";
        case DownloadError::ErrorPage: return "сервер прислал страницу ошибки";
        case DownloadError::WriteFailed: return "не удалось записать файл на диск";
        case DownloadError::Cancelled: return "загрузка прервана";
        case DownloadError::TooLarge: return "файл больше допустимого размера";
        case DownloadError::HashMismatch: return "содержимое файла не совпадает с сервером";
        case DownloadError::BadAnswer: return "сервер прислал не то, что у него просили";
        case DownloadError::Secure:
            return "не удалось установить защищённое соединение с сервером (https): сертификат не признан или сервер не "
                   "отвечает по https";
    }
    // Reached only for a value that no case names, since every enumerator returns inside the
    // switch.
    return "неизвестная ошибка";
}

}  // namespace FutureDownloads
