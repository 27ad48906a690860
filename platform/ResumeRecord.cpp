#include "platform/ResumeRecord.h"

#include <charconv>
#include <sstream>
#include <system_error>

#include "platform/Utf8Path.h"
#include "platform/PartFile.h"
#include "platform/PlainFile.h"
#include "platform/FileCallPath.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

fs::path RecordPath(const fs::path& target) {
    return FileCallPath(target.parent_path() / packwell::PathFromUtf8(ResumeRecordName(packwell::Utf8FromPath(target.filename()))));
}

// Far above a record's name, validator and numbers.
constexpr std::size_t kLongestRecord = 64 * 1024;

// Target name, validator, length and source, one a line, then their checksum: a record for
// another file (a name hash that collides), one cut short or one of an older layout reads as none.
std::string Body(const fs::path& target, const ResumeRecord& record) {
    return packwell::Utf8FromPath(target.filename()) + "\n" + record.validator + "\n" + std::to_string(record.length) +
           "\n" + record.source + "\n";
}

}  // namespace

std::optional<ResumeRecord> ReadResumeRecord(const fs::path& target) {
    const fs::path path = RecordPath(target);
    const PlainFileText file = ReadPlainFile(path, kLongestRecord);
    if (file.result == PlainFileRead::Refused) {  // planted, not ours: it goes, and the download starts fresh
        std::error_code ec;
        fs::remove(path, ec);
    }
    if (file.result != PlainFileRead::Read) return std::nullopt;
    std::istringstream in(file.text);
    std::string name, validator, length, source, checksum;
    if (!std::getline(in, name) || !std::getline(in, validator) || !std::getline(in, length) ||
        !std::getline(in, source) || !std::getline(in, checksum))
        return std::nullopt;
    ResumeRecord record{validator, 0, source};
    const auto [end, ec] = std::from_chars(length.data(), length.data() + length.size(), record.length);
    if (ec != std::errc{} || end != length.data() + length.size() || record.length < 0) return std::nullopt;
    const std::string body = Body(target, record);
    if (name != packwell::Utf8FromPath(target.filename()) || checksum != std::to_string(TextChecksum(body)))
        return std::nullopt;
    return record;
}

bool WriteResumeRecord(const fs::path& target, const ResumeRecord& record) {
    const std::string body = Body(target, record);
    return WriteNewPlainFile(RecordPath(target), body + std::to_string(TextChecksum(body)) + "\n");
}

void RemoveResumeRecord(const fs::path& target) {
    std::error_code ec;
    const fs::path record = RecordPath(target);
    // Most downloads have no record. Looking holds the folder shared; a removal holds it whole
    // even when nothing is there, and stalls the other downloads' files in the same folder.
    if (fs::symlink_status(record, ec).type() == fs::file_type::not_found) return;
    fs::remove(record, ec);
}

}  // namespace platform

namespace platform {

void PartFile::ForgetKept() {
    if (resumable_) RemoveResumeRecord(target_);
}

}  // namespace platform
