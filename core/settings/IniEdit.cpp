/*
 * Checks that a section, key and value would read back as written, then rewrites decoded INI text
 * with one value set while every other line keeps its bytes and line ending. SetValue follows the
 * reader's rules: it looks only in the first occurrence of the section and at the key's first
 * entry there. It then replaces that entry, or adds the key to that section, or appends a new
 * section. SetValue checks nothing itself, so callers run CheckWritable first, as
 * IniFile::WriteString does.
 */
#include "core/settings/IniEdit.h"

#include <optional>
#include <stdexcept>

#include "Addons/Custom/AllInOne/Utf8Codec.h"
#include "core/settings/IniSyntax.h"

namespace packwell::ini {
namespace {

constexpr std::string_view kNewLine = "\r\n";

bool HasLineBreak(std::string_view text) {
    // NUL counts along with CR and LF because the reader cuts a value at its first NUL.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace

void CheckWritable(std::string_view section, std::string_view key, std::string_view value) {
    const auto refuse = [](const std::string& why) { throw std::invalid_argument("cannot store in the INI file: " + why); };
    // Bytes that are not UTF-8 would make the whole file read as another encoding, and every
    // other key beyond ASCII with it.
    if (!AllInOne::IsValidUtf8(section) || !AllInOne::IsValidUtf8(key) || !AllInOne::IsValidUtf8(value))
        refuse("text that is not UTF-8");
    if (Trim(section).empty()) refuse("empty section name");
    if (Trim(key).empty()) refuse("empty key");
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
        refuse("a line break in \"" + std::string(key) + "\"");
    if (section.find(']') != std::string_view::npos) refuse("\"]\" in the section name \"" + std::string(section) + "\"");
    // The reader splits an entry at its first "=" and skips lines that start with ";", so such a
    // key would come back different or not at all.
    if (key.find('=') != std::string_view::npos || Trim(key).front() == '[' || Trim(key).front() == ';')
        refuse("the key \"" + std::string(key) + "\" would not read back");
}

std::string SetValue(std::string_view file, std::string_view section, std::string_view key, std::string_view value) {
    std::string_view bom;
    const std::vector<Line> lines = SplitLines(file, bom);

    // Where the reader would find the key (in the section's first occurrence only, first
    // entry wins), and where that occurrence ends.
    bool inFirst = false;
    std::optional<std::size_t> firstSection, lastLineOfFirst, found;
    std::string_view foundKey;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Parsed parsed = ParseLine(lines[i].text);
        if (parsed.kind == Parsed::Kind::Section) {
            // A later occurrence of the same section is never read, so the search ends where the
            // first occurrence ends.
            if (inFirst) break;
            inFirst = !firstSection && SameName(parsed.name, section);
            if (inFirst) firstSection = i;
            continue;
        }
        if (!inFirst) continue;
        // A new key goes after the last non-blank line, so blank lines that separate sections stay
        // before the next header. In "[a]\r\nx=1\r\n\r\n[b]", the key lands right after "x=1".
        if (!Trim(lines[i].text).empty()) lastLineOfFirst = i;
        if (parsed.kind == Parsed::Kind::Entry && SameName(parsed.name, key)) {
            found = i;
            foundKey = parsed.name;
            break;
        }
    }

    std::string out(bom);
    const auto emit = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            out += lines[i].text;
            out += lines[i].ending;
        }
    };
    const std::string written = WritableValue(value);
    const std::string entry = std::string(Trim(key)) + "=" + written;

    if (found) {
        emit(0, *found);
        // The key keeps the spelling it has in the file, so "count=" stays "count" when "Count" is
        // set.
        out += std::string(foundKey) + "=" + written;
        // A last line that has no line break gets CR LF.
        out += lines[*found].ending.empty() ? kNewLine : lines[*found].ending;
        emit(*found + 1, lines.size());
    } else if (firstSection) {
        const std::size_t after = lastLineOfFirst.value_or(*firstSection);
        emit(0, after);
        out += lines[after].text;
        out += lines[after].ending.empty() ? kNewLine : lines[after].ending;
        out += entry;
        out += kNewLine;
        emit(after + 1, lines.size());
    } else {
        emit(0, lines.size());
        if (!lines.empty() && lines.back().ending.empty()) out += kNewLine;
        out += '[';
        out += Trim(section);
        out += ']';
        out += kNewLine;
        out += entry;
        out += kNewLine;
    }
    return out;
}

}  // namespace packwell::ini
