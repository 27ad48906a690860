// An address given as https is never left for plain http by a redirect: whoever can change the
// answer on the way could otherwise send the client anywhere in the clear. Shown through the
// transfer library itself, against a TLS server with a certificate the test makes and trusts.
// And a certificate nobody trusts is told as what it is, not as a line that is down.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "net/FutureDownloads/FutureDownloads.h"
#include "net/FutureDownloads/HttpTransfer.h"
#include "tests/support/HttpServer.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace packwell::test {
namespace {

// A self-signed certificate for 127.0.0.1 and its key, as PEM files.
void MakeCertificate(const fs::path& certFile, const fs::path& keyFile) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    ASSERT_TRUE(key && cert);
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        ASSERT_NE(ext, nullptr);
        X509_add_ext(cert.get(), ext, -1);
        X509_EXTENSION_free(ext);
    }
    ASSERT_GT(X509_sign(cert.get(), key.get(), EVP_sha256()), 0);
    FILE* out = std::fopen(certFile.c_str(), "w");
    ASSERT_NE(out, nullptr);
    PEM_write_X509(out, cert.get());
    std::fclose(out);
    out = std::fopen(keyFile.c_str(), "w");
    ASSERT_NE(out, nullptr);
    PEM_write_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(out);
}

class TlsServer {
public:
    TlsServer(const fs::path& cert, const fs::path& key) : server_(cert.c_str(), key.c_str()) {}
    ~TlsServer() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    httplib::SSLServer& routes() { return server_; }
    void start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::SSLServer server_;
    int port_ = 0;
    std::thread thread_;
};

struct Collected : FutureDownloads::detail::TransferSink {
    bool Begin(const FutureDownloads::detail::ResponseHead&) override { return true; }
    bool Take(const char* data, std::size_t size) override {
        body.append(data, size);
        return true;
    }
    std::string body;
};

TEST(TlsRedirect, AnHttpsAddressIsNeverLeftForPlainHttp) {
    TempDir tmp;
    const fs::path cert = tmp.root() / "cert.pem", key = tmp.root() / "key.pem";
    MakeCertificate(cert, key);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    HttpServer plain;
    plain.serve("/mods3/a.jar", "sent in the clear");
    TlsServer secure(cert, key);
    ASSERT_TRUE(secure.routes().is_valid());
    secure.routes().Get("/mods3/a.jar", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("sent over TLS", "application/octet-stream");
    });
    secure.routes().Get("/secure", [&secure](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(secure.url("/mods3/a.jar"));
    });
    secure.routes().Get("/clear", [&plain](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(plain.url("/mods3/a.jar"));
    });
    secure.start();

    using FutureDownloads::detail::TransferEnd;
    const auto fetch = [&](const std::string& path, Collected& sink) {
        FutureDownloads::detail::TransferRequest request;
        request.url = secure.url(path);
        request.caFile = cert.string();
        return FutureDownloads::detail::RunTransfer(request, sink);
    };

    // The certificate is trusted and a redirect within https is followed: what fails below is
    // the redirect's target, nothing else.
    Collected followed;
    const auto ok = fetch("/secure", followed);
    EXPECT_EQ(ok.end, TransferEnd::Complete) << ok.detail;
    EXPECT_EQ(followed.body, "sent over TLS");

    Collected refused;
    const auto down = fetch("/clear", refused);
    EXPECT_EQ(down.end, TransferEnd::Transport) << down.detail;
    EXPECT_TRUE(refused.body.empty());
    EXPECT_EQ(plain.requestCount(), 0u);
}

TEST(TlsRedirect, ACertificateTheSystemDoesNotTrustIsASecureConnectionFailure) {
    TempDir tmp;
    const fs::path cert = tmp.root() / "cert.pem", key = tmp.root() / "key.pem";
    MakeCertificate(cert, key);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    TlsServer secure(cert, key);
    secure.routes().Get("/Update.ini", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("[Update]\n", "text/plain");
    });
    secure.start();

    // The system's trust alone, as a player's client has it: the self-signed certificate is not in it.
    const FutureDownloads::DownloadResult r = FutureDownloads::Download(secure.url("/Update.ini"), tmp.root() / "Update.ini");
    EXPECT_EQ(r.error, FutureDownloads::DownloadError::Secure) << r.detail;
    EXPECT_NE(FutureDownloads::FailureText(r).find("защищённое соединение"), std::string::npos);
    EXPECT_FALSE(fs::exists(tmp.root() / "Update.ini"));
}

}  // namespace
}  // namespace packwell::test
