#include "core/trust/AcceptedSerial.h"

#include <exception>
#include <string>

#include "core/settings/IniFile.h"
#include "platform/AtomicFile.h"
#include "platform/PlainFile.h"

namespace packwell {

std::int64_t LoadAcceptedSerial(const std::filesystem::path& appDataDir) {
    const auto file = platform::ReadPlainFile(appDataDir / kAcceptedSerialFile, 4096);
    if (file.result != platform::PlainFileRead::Read) return 0;
    const std::int64_t serial = IniData::Parse(file.text).ReadInt64("Trust", "serial", 0);
    return serial > 0 ? serial : 0;
}

bool RaiseAcceptedSerial(const std::filesystem::path& appDataDir, std::int64_t serial) {
    // Read again just before writing: another copy may have accepted a newer one meanwhile.
    if (serial <= LoadAcceptedSerial(appDataDir)) return true;
    try {
        platform::WriteFileAtomically(appDataDir / kAcceptedSerialFile, "[Trust]\r\nserial=" + std::to_string(serial) + "\r\n");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace packwell
