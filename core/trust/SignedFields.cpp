#include "core/trust/SignedFields.h"

#include <utility>
#include <cstdio>

namespace packwell {
namespace {

// Only plain decimal digits: "+5", "0x10" or " 7" are a mistyped serial, not a number.
std::optional<std::int64_t> ParseSerial(std::string_view text) {
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value <= 0) return std::nullopt;
    return value;
}

bool Digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

const std::optional<platform::Sha256Digest>& ProgramDigests::Of(SignedProgram program) const {
    switch (program) {
        case SignedProgram::WindowsClient: return windowsClient;
        case SignedProgram::LinuxClient: return linuxClient;
        case SignedProgram::Setups: return setups;
        case SignedProgram::Forge: break;
    }
    return forge;
}

std::optional<platform::Sha256Digest>& ProgramDigests::Of(SignedProgram program) {
    return const_cast<std::optional<platform::Sha256Digest>&>(std::as_const(*this).Of(program));
}

const char* DigestKey(SignedProgram program) {
    switch (program) {
        case SignedProgram::WindowsClient: return "exesha256";
        case SignedProgram::LinuxClient: return "linuxsha256";
        case SignedProgram::Setups: return "setupssha256";
        case SignedProgram::Forge: break;
    }
    return "forgesha256";
}

SignedProgram OwnClientProgram() {
#ifdef _WIN32
    return SignedProgram::WindowsClient;
#else
    return SignedProgram::LinuxClient;
#endif
}

SignedFields ReadSignedFields(const IniData& ini) {
    SignedFields fields;
    fields.serial = ParseSerial(ini.ReadString("Update", kSerialKey, ""));
    fields.expires = ParseUtcStamp(ini.ReadString("Update", kExpiresKey, ""));
    for (const auto program : {SignedProgram::WindowsClient, SignedProgram::LinuxClient, SignedProgram::Setups,
                               SignedProgram::Forge})
        fields.programs.Of(program) = platform::ParseSha256Hex(ini.ReadString("Update", DigestKey(program), ""));
    return fields;
}

std::optional<std::chrono::sys_seconds> ParseUtcStamp(std::string_view text) {
    using namespace std::chrono;
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
        text[19] != 'Z')
        return std::nullopt;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!Digits(text, 0, 4, y) || !Digits(text, 5, 2, mo) || !Digits(text, 8, 2, d) || !Digits(text, 11, 2, h) ||
        !Digits(text, 14, 2, mi) || !Digits(text, 17, 2, s))
        return std::nullopt;
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return sys_days{date} + hours{h} + minutes{mi} + seconds{s};
}

std::string UtcStampText(std::chrono::sys_seconds when) {
    using namespace std::chrono;
    const sys_days day = floor<days>(when);
    const year_month_day date{day};
    const hh_mm_ss time{when - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

}  // namespace packwell
