#include "core/trust/TrustKeys.h"

#include "core/trust/KeyText.h"

namespace packwell {

TrustKeys TrustKeys::FromText(std::string_view text) {
    TrustKeys trust;
    while (!text.empty()) {
        const std::size_t end = text.find(';');
        std::string_view piece = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
        while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
        if (piece.empty()) continue;
        trust.required = true;
        if (const auto key = ParsePublicKey(piece)) trust.keys.push_back(*key);
    }
    return trust;
}

}  // namespace packwell
