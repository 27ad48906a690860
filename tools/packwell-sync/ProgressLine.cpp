/*
 * Turns progress figures into text for a terminal or a pipe. Small helpers format the file counts,
 * the bytes, the speed and the time left. ProgressLine tries ever shorter sets of these parts
 * until one fits the room, then spends any space left on the names in flight. FitNames splits that
 * space between names with Shares and cuts them with Shorten. All widths are counted in code
 * points by ShownWidth, which skips UTF-8 continuation bytes.
 */
#include "tools/packwell-sync/ProgressLine.h"

#include <algorithm>
#include <cmath>

#include "Addons/Custom/AllInOne/AllInOne.h"

namespace packwell::cli {
namespace {

constexpr std::string_view kSeparator = " · ";
constexpr std::string_view kNameSeparator = ", ";
// A name cut shorter than this tells the player nothing.
constexpr std::size_t kShortestName = 8;

// Continuation bytes have the form 10xxxxxx; they never start a code point.
bool ContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The window's sizes ("3,8 Кб", "1,2 Мб."), without the abbreviation dot that reads oddly before "/с".
std::string Size(std::int64_t bytes) {
    // A negative count is shown as zero.
    std::string text = AllInOne::FormatSize(-1, static_cast<double>(std::max<std::int64_t>(bytes, 0)));
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

std::string Files(const ProgressFigures& f) {
    return "файлы " + std::to_string(f.filesDone) + "/" + std::to_string(f.filesAll);
}

std::string Bytes(const ProgressFigures& f) {
    // With no total known only the done bytes are shown; the `min` keeps the line from ever
    // reading like "110 из 100".
    if (f.bytesAll <= 0) return Size(f.bytesDone);
    return Size(std::min(f.bytesDone, f.bytesAll)) + " из " + Size(f.bytesAll);
}

std::string Speed(const ProgressFigures& f) {
    // `!(x > 0)` also rejects NaN along with zero and negative speeds.
    if (!(f.bytesPerSecond > 0)) return {};
    return Size(std::llround(f.bytesPerSecond)) + "/с";
}

std::string Duration(std::int64_t seconds) {
    if (seconds < 60) return std::to_string(seconds) + " с";
    // Minutes round up: 61 s gives "2 мин", and 3600 s gives 60 minutes, shown as "1 ч 00 мин".
    const std::int64_t minutes = (seconds + 59) / 60;
    if (minutes < 60) return std::to_string(minutes) + " мин";
    const std::int64_t rest = minutes % 60;
    return std::to_string(minutes / 60) + " ч " + (rest < 10 ? "0" : "") + std::to_string(rest) + " мин";
}

std::string TimeLeft(const ProgressFigures& f) {
    if (!(f.bytesPerSecond > 0) || f.bytesAll <= 0) return {};
    const double left = static_cast<double>(std::max<std::int64_t>(f.bytesAll - f.bytesDone, 0)) / f.bytesPerSecond;
    // A stalled line gives no figure worth showing.
    if (left > 99.0 * 3600) return {};
    return "осталось " + Duration(static_cast<std::int64_t>(std::ceil(left)));
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string joined;
    for (const auto& part : parts) {
        // Empty parts are skipped, so an unmeasured speed leaves no doubled separator.
        if (part.empty()) continue;
        if (!joined.empty()) joined += separator;
        joined += part;
    }
    return joined;
}

// At most `width` shown characters; a cut is marked with "…".
std::string Shorten(std::string_view text, std::size_t width) {
    if (ShownWidth(text) <= width) return std::string(text);
    if (width == 0) return {};
    std::size_t end = 0, kept = 0;
    // Only `width - 1` code points are kept, to leave room for the "…". "abcdefghij" at width 5
    // becomes "abcd…".
    while (end < text.size() && kept < width - 1) {
        ++end;
        while (end < text.size() && ContinuationByte(text[end])) ++end;
        ++kept;
    }
    std::string cut(text.substr(0, end));
    while (!cut.empty() && cut.back() == ' ') cut.pop_back();
    return cut + "…";
}

// Widths for the names within `room`: a short name keeps its whole length, the longer ones share
// what is left evenly.
std::vector<std::size_t> Shares(const std::vector<std::string>& names, std::size_t room) {
    std::vector<std::size_t> order(names.size()), shares(names.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Shortest names come first, so each one is given its whole width and passes what it leaves to
    // the longer ones. Widths 3, 20 and 20 in a room of 30 get 3, then min(20, 27/2) = 13, then
    // 14.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return ShownWidth(names[a]) < ShownWidth(names[b]); });
    std::size_t left = names.size();
    for (const std::size_t i : order) {
        shares[i] = std::min(ShownWidth(names[i]), room / left);
        room -= shares[i];
        --left;
    }
    return shares;
}

// The first names that fit, the long ones cut, and "+N" for those left out.
std::string FitNames(const std::vector<std::string>& names, std::size_t room) {
    const std::string all = Join(names, kNameSeparator);
    if (ShownWidth(all) <= room) return all;
    // The most names are tried first; each name dropped is counted in the "+N" suffix.
    for (std::size_t shown = names.size(); shown > 0; --shown) {
        const std::string more = shown < names.size() ? " +" + std::to_string(names.size() - shown) : "";
        const std::size_t separators = ShownWidth(kNameSeparator) * (shown - 1) + ShownWidth(more);
        // When the separators and the suffix alone fill the room, fewer names are tried.
        if (room <= separators) continue;
        const std::vector<std::string> first(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(shown));
        const std::vector<std::size_t> shares = Shares(first, room - separators);
        bool readable = true;
        for (std::size_t i = 0; i < shown; ++i)
            if (shares[i] < ShownWidth(first[i]) && shares[i] < kShortestName) readable = false;
        if (!readable) continue;
        std::vector<std::string> cut;
        for (std::size_t i = 0; i < shown; ++i) cut.push_back(Shorten(first[i], shares[i]));
        return Join(cut, kNameSeparator) + more;
    }
    // Empty when not even one name fits readably; the caller then adds nothing.
    return {};
}

}  // namespace

std::size_t ShownWidth(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return !ContinuationByte(c); }));
}

std::string ProgressLine(const ProgressFigures& f, std::size_t columns) {
    // One column is left free so the cursor does not wrap; 0 or 1 columns give a room of 0.
    const std::size_t room = columns > 1 ? columns - 1 : 0;
    // From the most said to the least: the speed gives way first, then the time left, then the bytes.
    const std::string files = Files(f), bytes = Bytes(f), speed = Speed(f), left = TimeLeft(f);
    std::string line;
    for (const auto& parts : {std::vector{files, bytes, speed, left}, std::vector{files, bytes, left},
                              std::vector{files, bytes}, std::vector{files}}) {
        line = Join(parts, kSeparator);
        if (ShownWidth(line) <= room) break;
    }
    // Even the file count alone is too wide, so it is cut.
    if (ShownWidth(line) > room) return Shorten(line, room);
    // `used` counts the separator that will stand before the names.
    const std::size_t used = ShownWidth(line) + ShownWidth(kSeparator);
    if (f.inFlight.empty() || used >= room) return line;
    const std::string names = FitNames(f.inFlight, room - used);
    return names.empty() ? line : line + std::string(kSeparator) + names;
}

// Empty parts are skipped here too, so with no sizes known the bytes part still shows "0".
std::string FinishedFileLine(const ProgressFigures& f, const std::string& name) {
    return Join({Files(f), Bytes(f), name}, kSeparator);
}

}  // namespace packwell::cli
