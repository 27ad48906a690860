/*
 * Builds the texts a run writes to the status log: the elapsed time as hours, minutes and seconds,
 * the closing summary with counts and total size, and the line said when a server is given up.
 */
#include "core/sync/RunTexts.h"

#include "Addons/Custom/AllInOne/AllInOne.h"
#include "core/log/StatusLog.h"
#include "core/log/VisibleText.h"

namespace packwell::run_texts {
namespace {
constexpr std::int8_t kOneDecimal = -1;  // the byte 255 the summary passes
}

std::string FormatElapsed(std::chrono::milliseconds elapsed) {
    using namespace std::chrono;
    auto ms = elapsed.count();
    // A negative duration counts by its size.
    if (ms < 0) ms = -ms;
    ms %= duration_cast<milliseconds>(hours(24)).count();
    // After wrapping at 24 hours, 3,725,000 ms gives 3725 seconds, so 1 hour, 2 minutes and 5
    // seconds; 25 hours come out as 1 hour.
    const auto totalSeconds = ms / 1000;
    return FormatLongTime(static_cast<int>(totalSeconds / 3600), static_cast<int>(totalSeconds / 60 % 60),
                          static_cast<int>(totalSeconds % 60));
}

std::string Summary(std::chrono::milliseconds elapsed, std::int64_t doneCount, std::int64_t listLength,
                    std::int64_t doneBytes) {
    return "======Завершение загрузки=======\r\nПрошло времени: " + FormatElapsed(elapsed) +
           "\r\nОбъем загруженых файлов(" + std::to_string(doneCount) + " из " + std::to_string(listLength) +
           "): " + AllInOne::FormatSize(kOneDecimal, static_cast<double>(doneBytes));
}

std::string ServerGivenUpLine(const std::string& address) {
    return " ! Сервер " + VisibleText(address) +
           " не отвечает: три попытки подряд остались без ответа, остальные файлы с него в этот раз не загружаются.";
}

}  // namespace packwell::run_texts
