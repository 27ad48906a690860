/*
 * Checks the range of raw P-256 signatures (r || s, 32 bytes each, big-endian) and turns a high s
 * into the low one. Each half is compared with the group order and its half through std::array's
 * lexicographic comparison, which for equal-length big-endian bytes is numeric order. WithLowS
 * works out n - s by byte-wise subtraction.
 */
#include "platform/EcdsaP256.h"

#include <algorithm>

namespace platform {
namespace {

using Scalar = std::array<std::uint8_t, 32>;

// n, the order of P-256's group, and n / 2 rounded down (n is odd).
constexpr Scalar kOrder = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                           0xBC, 0xE6, 0xFA, 0xAD, 0xA7, 0x17, 0x9E, 0x84, 0xF3, 0xB9, 0xCA, 0xC2, 0xFC, 0x63, 0x25, 0x51};
constexpr Scalar kHalfOrder = {0x7F, 0xFF, 0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                               0xDE, 0x73, 0x7D, 0x56, 0xD3, 0x8B, 0xCF, 0x42, 0x79, 0xDC, 0xE5, 0x61, 0x7E, 0x31, 0x92, 0xA8};

// Copies the 32 bytes from `at`: 0 gives r and 32 gives s.
Scalar Part(const P256Signature& signature, std::size_t at) {
    Scalar part;
    std::copy_n(signature.begin() + static_cast<std::ptrdiff_t>(at), part.size(), part.begin());
    return part;
}

bool IsZero(const Scalar& x) {
    return std::all_of(x.begin(), x.end(), [](std::uint8_t b) { return b == 0; });
}

}  // namespace

bool InRangeP256(const P256Signature& signature) {
    // Equal-length big-endian arrays compare as the numbers they hold.
    const Scalar r = Part(signature, 0);
    const Scalar s = Part(signature, 32);
    return !IsZero(r) && r < kOrder && !IsZero(s) && s < kOrder;
}

bool IsCanonicalP256(const P256Signature& signature) {
    // Equal-length big-endian arrays compare as the numbers they hold.
    const Scalar r = Part(signature, 0);
    const Scalar s = Part(signature, 32);
    // Unlike InRangeP256, s must not exceed n/2, so of s and n - s at most one passes.
    return !IsZero(r) && r < kOrder && !IsZero(s) && s <= kHalfOrder;
}

P256Signature WithLowS(const P256Signature& signature) {
    const Scalar s = Part(signature, 32);
    // An s already low, or one at or above n, comes back unchanged.
    if (s <= kHalfOrder || s >= kOrder) return signature;
    P256Signature low = signature;
    int borrow = 0;
    // Subtracts from the least significant byte up, carrying a borrow: for order byte 0x10 and s
    // byte 0x20, digit is -16, the byte becomes 0xF0, and the next byte takes one more off.
    for (std::size_t i = s.size(); i-- > 0;) {
        const int digit = kOrder[i] - s[i] - borrow;
        borrow = digit < 0;
        low[32 + i] = static_cast<std::uint8_t>(digit + (borrow ? 256 : 0));
    }
    return low;
}

}  // namespace platform
