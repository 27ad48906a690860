#include "core/trust/Der.h"

#include <cstddef>

namespace packwell {

std::optional<std::string_view> DerReader::Take(std::uint8_t tag) {
    if (rest_.size() < 2 || static_cast<std::uint8_t>(rest_[0]) != tag) return std::nullopt;
    std::size_t length = static_cast<std::uint8_t>(rest_[1]);
    std::size_t header = 2;
    if (length & 0x80) {
        const std::size_t octets = length & 0x7F;
        // A key is a few hundred bytes: two length octets are plenty, and DER forbids the long
        // form where the short one fits.
        if (octets == 0 || octets > 2 || rest_.size() < 2 + octets) return std::nullopt;
        length = 0;
        for (std::size_t i = 0; i < octets; ++i) length = length << 8 | static_cast<std::uint8_t>(rest_[2 + i]);
        if (length < 0x80 || (octets == 2 && length < 0x100)) return std::nullopt;
        header += octets;
    }
    if (rest_.size() - header < length) return std::nullopt;
    const std::string_view content = rest_.substr(header, length);
    rest_.remove_prefix(header + length);
    return content;
}

}  // namespace packwell
