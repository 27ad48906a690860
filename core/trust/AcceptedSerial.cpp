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
    return {serial, ReadManifest(ini).mirrors};
}

bool RaiseAcceptedSerial(const std::filesystem::path& appDataDir, std::int64_t serial,
                         const std::vector<std::string>& mirrors) {
    // Read again just before writing: another copy may have accepted a newer one meanwhile.
    const AcceptedManifest kept = LoadAccepted(appDataDir);
    if (serial < kept.serial || (serial == kept.serial && mirrors == kept.mirrors)) return true;
    try {
        std::string text = "[Trust]\r\nserial=" + std::to_string(serial) + "\r\n";
        if (!mirrors.empty()) text += FormatMirrors(mirrors);
        platform::WriteFileAtomically(appDataDir / kAcceptedSerialFile, text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace packwell
