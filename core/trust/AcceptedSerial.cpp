#include "core/trust/AcceptedSerial.h"

#include <exception>
#include <string>

#include "core/manifest/Manifest.h"
#include "core/manifest/ManifestWriter.h"
#include "core/settings/IniFile.h"
#include "platform/AtomicFile.h"
#include "platform/PlainFile.h"

namespace packwell {

AcceptedManifest LoadAccepted(const std::filesystem::path& appDataDir) {
    const auto file = platform::ReadPlainFile(appDataDir / kAcceptedSerialFile, 64 * 1024);
    if (file.result != platform::PlainFileRead::Read) return {};
    const IniData ini = IniData::Parse(file.text);
    const std::int64_t serial = ini.ReadInt64("Trust", "serial", 0);
    if (serial <= 0) return {};
    return {serial, ReadManifest(ini).mirrors, platform::ParseSha256Hex(ini.ReadString("Trust", "sha256", ""))};
}

bool RaiseAcceptedSerial(const std::filesystem::path& appDataDir, std::int64_t serial,
                         const platform::Sha256Digest& digest, const std::vector<std::string>& mirrors) {
    // Read again just before writing: another copy may have accepted a newer one meanwhile. At the
    // same serial a kept digest stays: those bytes, or ones accepted first, are the ones that pass.
    const AcceptedManifest kept = LoadAccepted(appDataDir);
    if (serial < kept.serial || (serial == kept.serial && kept.digest)) return true;
    try {
        std::string text = "[Trust]\r\nserial=" + std::to_string(serial) + "\r\nsha256=" + platform::Sha256Hex(digest) + "\r\n";
        if (!mirrors.empty()) text += FormatMirrors(mirrors);
        platform::WriteFileAtomically(appDataDir / kAcceptedSerialFile, text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace packwell
