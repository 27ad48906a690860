#pragma once
// The SHA-256 of a test's content, as a manifest lists it and a download is held to it.
#include <string>
#include <string_view>

#include "platform/Sha256.h"

namespace packwell::test {

inline platform::Sha256Digest DigestOf(std::string_view bytes) {
    platform::Sha256 hash;
    hash.Update(bytes.data(), bytes.size());
    return hash.Final();
}

inline std::string DigestHexOf(std::string_view bytes) { return platform::Sha256Hex(DigestOf(bytes)); }

}  // namespace packwell::test
