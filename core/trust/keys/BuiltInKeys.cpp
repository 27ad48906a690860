// The keys given to this build. A library of its own: the core never names them, so tests hand
// the core keys of their own and only the programs' entry points and windows take these.
#include "core/trust/TrustKeys.h"
#include "TrustedKeys.h"

namespace packwell {

const TrustKeys& BuiltInTrustKeys() {
    static const TrustKeys keys = TrustKeys::FromText(PACKWELL_TRUSTED_KEYS);
    return keys;
}

}  // namespace packwell
