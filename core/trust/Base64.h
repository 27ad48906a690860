#pragma once
// Base64 (RFC 4648, standard alphabet, padded) for keys and signatures. Reading is strict: one
// text for one value. A signature still has two values that verify (s and n - s); nothing is keyed
// on a signature's text, and signing writes only the low one.
#include <optional>
#include <string>
#include <string_view>

namespace packwell {

std::string EncodeBase64(std::string_view bytes);
// None for anything but canonical padded base64: other characters, whitespace, a wrong length,
// padding inside, or unused bits that are not zero.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace packwell
