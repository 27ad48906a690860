#pragma once
// The public keys a client trusts to sign its pack. Built into each program (the build option
// PACKWELL_TRUSTED_KEYS); none built in means the pack is taken as it comes, unsigned.
#include <string_view>
#include <vector>

#include "platform/EcdsaP256.h"

namespace packwell {

struct TrustKeys {
    std::vector<platform::P256Point> keys;
    // Any key text given at all, readable or not: a client built with a key it cannot read trusts
    // nothing rather than everything.
    bool required = false;

    // Key texts separated by ";" (spaces and empty pieces ignored).
    static TrustKeys FromText(std::string_view text);
};

// The keys this program was built with (the packwell_keys library).
const TrustKeys& BuiltInTrustKeys();

}  // namespace packwell
