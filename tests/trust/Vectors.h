#pragma once
// A P-256 key, a message and its signature made once with the OpenSSL command line:
//   openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out key.pem
//   openssl pkey -in key.pem -pubout -outform DER | base64 -w0
//   openssl dgst -sha256 -sign key.pem msg     (DER, turned into r || s)
// Both systems' crypto must take them alike.
namespace packwell::test {

inline constexpr const char* kVectorKeyPem =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgk6a9xPvZ7q/HBzfG\n"
    "i0HySMb29rfsXXN5fEqFNzlk/WqhRANCAARBoJwYHmzkrEZbUNj+jDXLSvlw87Ck\n"
    "BjpmToLNfMPczzeBHJjbb4GGYbbvMPABW2cM88fZ6n7LPkVOISpuZOJV\n"
    "-----END PRIVATE KEY-----\n";
inline constexpr const char* kVectorPublicKey =
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEQaCcGB5s5KxGW1DY/ow1y0r5cPOwpAY6Zk6CzXzD3M83gRyY22+BhmG27zDwAVtnDPPH2ep+yz5FTiEqbmTiVQ==";
inline constexpr const char* kVectorMessage = "[Update]\r\nlastversion=1.2.6.3\r\nserial=7\r\n";
// OpenSSL drew s above n/2 here: packs signed so still verify.
inline constexpr const char* kVectorSignature =
    "DNjluKw+Gtn9E/Oo347K0jncxvXId1kyxylyomzX02Xv0Av2lMwcffsbcSQiB/C2JOFKUqJg+G6SA9NAEb8LTQ==";
// The same r with n - s, below n/2: the text signing writes now.
inline constexpr const char* kVectorLowS =
    "DNjluKw+Gtn9E/Oo347K0jncxvXId1kyxylyomzX02UQL/QIazPjgwTkjtvd+A9JmAWwWwS2phZhtfeC6qQaBA==";
// s = n, the group order: out of range.
inline constexpr const char* kVectorSIsOrder =
    "DNjluKw+Gtn9E/Oo347K0jncxvXId1kyxylyomzX02X/////AAAAAP//////////vOb6racXnoTzucrC/GMlUQ==";
// r = 0.
inline constexpr const char* kVectorRZero =
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAADv0Av2lMwcffsbcSQiB/C2JOFKUqJg+G6SA9NAEb8LTQ==";

}  // namespace packwell::test
