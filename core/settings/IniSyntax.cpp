/*
 * Holds the line-level rules shared by the INI reader and its writers. A UTF-8 byte-order mark is
 * split off, and lines end at CR, LF or CR LF. Names and values are trimmed of blanks, values lose
 * one pair of matching quotes, and names compare with ASCII letters folded.
 */
#include "core/settings/IniSyntax.h"

namespace packwell::ini {

std::string_view TakeBom(std::string_view& file) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    const std::string_view bom = file.starts_with(kBom) ? file.substr(0, kBom.size()) : std::string_view();
    file.remove_prefix(bom.size());
    return bom;
}

Line NextLine(std::string_view& file) {
    const std::size_t end = file.find_first_of("\r\n");
    if (end == std::string_view::npos) {
        const Line last{file, {}};
        file = {};
        return last;
    }
    // CR LF counts as one break, and a lone CR or LF is one break each, so "a\r\rb" gives the
    // lines "a", "", "b".
    const std::size_t breakSize = file.substr(end).starts_with("\r\n") ? 2 : 1;
    const Line line{file.substr(0, end), file.substr(end, breakSize)};
    file.remove_prefix(end + breakSize);
    return line;
}

std::vector<Line> SplitLines(std::string_view file, std::string_view& bom) {
    bom = TakeBom(file);
    std::vector<Line> lines;
    while (!file.empty()) lines.push_back(NextLine(file));
    return lines;
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlank = " \t\r\v\f";
    const std::size_t first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

std::string_view ValueText(std::string_view raw) {
    std::string_view value = Trim(raw);
    // Everything from a NUL onward is dropped, so "ab\0cd" reads as "ab".
    value = value.substr(0, value.find('\0'));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

std::string WritableValue(std::string_view value) {
    // A value that reading would change, such as " a" or "x" in quotes, is wrapped in quotes. For
    // example, "x" in quotes is written ""x"", and reading removes one pair to give it back.
    if (ValueText(value) == value) return std::string(value);
    std::string quoted(1, '"');
    quoted += value;
    quoted += '"';
    return quoted;
}

Parsed ParseLine(std::string_view line) {
    const std::string_view text = Trim(line);
    if (text.empty() || text.front() == ';') return {};
    if (text.front() == '[') {
        // The last "]" closes the header, so "[a] ; note" names the section "a". A line that
        // starts with "[" but has no "]" is tried as an entry instead.
        const std::size_t close = text.rfind(']');
        if (close != std::string_view::npos) return {Parsed::Kind::Section, Trim(text.substr(1, close - 1)), {}};
    }
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) return {};
    return {Parsed::Kind::Entry, Trim(text.substr(0, eq)), ValueText(text.substr(eq + 1))};
}

std::string FoldName(std::string_view name) {
    std::string folded(Trim(name));
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

bool SameName(std::string_view a, std::string_view b) { return FoldName(a) == FoldName(b); }

}  // namespace packwell::ini
