#pragma once
// Where a download of a kept part file may go on, and how a response says it does.
#include <cstdint>
#include <optional>
#include <string>

#include "net/FutureDownloads/HttpTransfer.h"
#include "platform/PartFile.h"

namespace FutureDownloads::detail {

struct ResumePoint {
    std::int64_t from = 0;  // bytes of the part file to keep
    std::string validator;  // sent as If-Range
};

// Reads the part file's resume record and says how much of the part file goes on. Only a
// download whose whole will be hashed (`hashed`) goes on at all: no validator proves the bytes
// kept and the bytes to come are one file (a server may ignore If-Range, or serve another file
// under the same ETag), and only the hash catches a splice, or whatever a power cut left in the
// part file. Anything else starts from zero, the part file cut to nothing; `from` is -1 when it
// could not be cut. Kept bytes go on only from the address (`url`) they came from.
ResumePoint TrustedStart(platform::PartFile& file, bool hashed, const std::string& url);

// What may be sent back as If-Range: a strong ETag, else the Last-Modified date; empty: none,
// and the body cannot be continued later.
std::string Validator(const ResponseHead& head);

// A 206's "Content-Range: bytes first-last/total".
struct ContentRange {
    std::int64_t first = 0;
    std::int64_t last = 0;
    std::int64_t total = 0;
};

// None when the text is not of that form with first <= last < total (an unknown total, "*",
// included).
std::optional<ContentRange> ParseContentRange(const std::string& text);

// Whether a 206 carries exactly the bytes from `from` to the end of the file: its range starts
// there and ends at the last byte of the total it names, and its length (when announced) is that
// range's.
bool CarriesTheRest(const ResponseHead& head, std::int64_t from);

}  // namespace FutureDownloads::detail
