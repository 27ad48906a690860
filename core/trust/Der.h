#pragma once
// Just enough DER reading for a PKCS#8 private key: tag, length, content, nothing nested on the
// reader's own account. Every length is checked against what is left.
#include <cstdint>
#include <optional>
#include <string_view>

namespace packwell {

class DerReader {
public:
    explicit DerReader(std::string_view bytes) : rest_(bytes) {}

    // The next element's content when its tag is `tag`; none (and nothing taken) otherwise.
    std::optional<std::string_view> Take(std::uint8_t tag);
    bool AtEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

namespace der {
inline constexpr std::uint8_t kInteger = 0x02;
inline constexpr std::uint8_t kBitString = 0x03;
inline constexpr std::uint8_t kOctetString = 0x04;
inline constexpr std::uint8_t kOid = 0x06;
inline constexpr std::uint8_t kSequence = 0x30;
inline constexpr std::uint8_t kContext0 = 0xA0;
inline constexpr std::uint8_t kContext1 = 0xA1;
}  // namespace der

}  // namespace packwell
