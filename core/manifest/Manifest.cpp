/*
 * Reads a parsed server manifest into plain values. The modlist and dellist sections are read as
 * keys mod1..modN under each section's Count, which is clamped to kMaxManifestEntries; the Count
 * as written is kept so that Truncated can report the cut. Sizes are read through ReadInt64 and
 * set to 0 beyond ±kMaxModSize. Mirror addresses pass MirrorBase and a duplicate check. The update
 * check only compares the announced version with the own one as text.
 */
#include "core/manifest/Manifest.h"

#include <algorithm>

namespace packwell {
namespace {

std::int32_t EntryCount(std::int32_t stated) {
    // A negative Count gives no entries, and 250000 gives 100000.
    return std::clamp<std::int32_t>(stated, 0, kMaxManifestEntries);
}

std::int64_t ModSize(const IniData& ini, const std::string& key) {
    const std::int64_t size = ini.ReadInt64("modlist", key, 0);
    // Sizes within range, negative ones included, pass through unchanged. With at most 100000
    // entries, each under 2^46, ServerTotal stays below 2^63.
    return size > kMaxModSize || size < -kMaxModSize ? 0 : size;
}

}  // namespace

std::optional<std::string> MirrorBase(std::string_view text) {
    std::string_view rest = text;
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (rest.size() > scheme.size() && std::equal(scheme.begin(), scheme.end(), rest.begin(), [](char a, char b) {
                return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
            })) {
            rest.remove_prefix(scheme.size());
            while (text.ends_with('/')) text.remove_suffix(1);
            // A query or fragment would swallow the path put after it.
            const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
                return static_cast<unsigned char>(c) <= ' ' || c == 0x7f || c == '?' || c == '#' || c == '\\';
            });
            if (!plain || rest.empty() || rest.front() == '/') return std::nullopt;
            return std::string(text);
        }
    }
    return std::nullopt;
}

std::int64_t Manifest::ServerTotal() const {
    std::int64_t total = 0;
    for (const auto& e : modList.entries) total += e.size;
    return total;
}

Manifest ReadManifest(const IniData& ini) {
    Manifest m;
    m.modList.statedCount = ini.ReadInteger("modlist", "Count", 0);
    const std::int32_t mods = EntryCount(m.modList.statedCount);
    m.modList.entries.reserve(static_cast<std::size_t>(mods));
    for (std::int32_t i = 1; i <= mods; ++i) {
        const std::string key = "mod" + std::to_string(i);
        m.modList.entries.push_back({ini.ReadString("modlist", key, ""), ModSize(ini, key + "size"),
                                     platform::ParseSha256Hex(ini.ReadString("modlist", key + "sha256", ""))});
    }

    m.delList.statedCount = ini.ReadInteger("dellist", "Count", 0);
    const std::int32_t dels = EntryCount(m.delList.statedCount);
    m.delList.entries.reserve(static_cast<std::size_t>(dels));
    for (std::int32_t i = 1; i <= dels; ++i)
        m.delList.entries.push_back(ini.ReadString("dellist", "mod" + std::to_string(i), ""));

    const std::int32_t mirrors = std::clamp<std::int32_t>(ini.ReadInteger("mirrors", "Count", 0), 0, kMaxMirrors);
    for (std::int32_t i = 1; i <= mirrors; ++i)
        if (auto base = MirrorBase(ini.ReadString("mirrors", "url" + std::to_string(i), "")))
            if (std::find(m.mirrors.begin(), m.mirrors.end(), *base) == m.mirrors.end()) m.mirrors.push_back(std::move(*base));
    return m;
}

std::string ReadLastVersion(const IniData& ini, const std::string& ownVersion) {
    return ini.ReadString("Update", "lastversion", ownVersion);
}

bool UpdateOffered(const IniData& ini, const std::string& ownVersion) {
    // A missing lastversion reads as ownVersion, so no update is offered.
    return ReadLastVersion(ini, ownVersion) != ownVersion;
}

}  // namespace packwell
