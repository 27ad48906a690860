#pragma once
// Base64 (RFC 4648, standard alphabet, padded) for keys and signatures. Reading is strict: one
// text for one value. (A signature's other value, s turned into n - s, is refused where it is verified.)
#include <optional>
#include <string>
#include <string_view>

namespace packwell {

std::string EncodeBase64(std::string_view bytes);
// None for anything but canonical padded base64: other characters, whitespace, a wrong length,
// padding inside, or unused bits that are not zero.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace packwell
