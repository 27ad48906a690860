/*
 * Decides how much of a kept part file a download may reuse, and checks that a 206 response
 * supplies exactly the rest. TrustedStart reads the resume record and trims the part file.
 * Validator picks the If-Range value to keep for a later resume. ParseContentRange and
 * CarriesTheRest check the response that comes back.
 */
#include "net/FutureDownloads/ResumePoint.h"

#include <charconv>
#include <string_view>

#include "platform/ResumeRecord.h"

namespace FutureDownloads::detail {
namespace {

// Reads a decimal number off the front of `text`; false when none is there.
bool TakeNumber(std::string_view& text, std::int64_t& value) {
    // On failure `text` is left as it was, so the caller's chain of takes simply stops. A leading
    // '-' is read as a sign here and is rejected later by the range checks.
    const auto [stop, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || stop == text.data()) return false;
    text.remove_prefix(static_cast<std::size_t>(stop - text.data()));
    return true;
}

bool TakeChar(std::string_view& text, char c) {
    if (!text.starts_with(c)) return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace

ResumePoint TrustedStart(platform::PartFile& file, bool hashed, const std::string& url) {
    const auto record = platform::ReadResumeRecord(file.Target());
    const std::int64_t size = file.Size();
    ResumePoint point;
    // A record counts only when it names the same address, carries a validator and bytes exist.
    // For example, with hashed true, a matching record and 700 bytes kept give from 700.
    if (hashed && record && !record->validator.empty() && record->source == url && size > 0) {
        point.from = size;
        point.validator = record->validator;
    }
    if (point.from == 0) platform::RemoveResumeRecord(file.Target());
    // The file is cut only when the length to keep differs from its size. A 700-byte file kept
    // whole is left alone, one restarted is cut to 0, and a failed cut yields -1.
    if (point.from != size && !file.Truncate(point.from)) point.from = -1;
    return point;
}

std::string Validator(const ResponseHead& head) {
    if (!head.etag.empty() && !head.etag.starts_with("W/")) return head.etag;  // a weak one may not
    return head.lastModified;
}

std::optional<ContentRange> ParseContentRange(const std::string& text) {
    std::string_view rest = text;
    constexpr std::string_view kUnit = "bytes ";
    if (!rest.starts_with(kUnit)) return std::nullopt;
    rest.remove_prefix(kUnit.size());
    ContentRange range;
    if (!TakeNumber(rest, range.first) || !TakeChar(rest, '-') || !TakeNumber(rest, range.last) ||
        !TakeChar(rest, '/') || !TakeNumber(rest, range.total) || !rest.empty())
        return std::nullopt;
    if (range.first < 0 || range.last < range.first || range.total <= range.last) return std::nullopt;
    return range;
}

bool CarriesTheRest(const ResponseHead& head, std::int64_t from) {
    const std::optional<ContentRange> range = ParseContentRange(head.contentRange);
    // With from 1000, "bytes 1000-4999/5000" qualifies, and the announced length must then be -1
    // or 4000.
    if (!range || range->first != from || range->last != range->total - 1) return false;
    return head.announced < 0 || head.announced == range->last - range->first + 1;
}

}  // namespace FutureDownloads::detail
