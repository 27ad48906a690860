#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/Utf8Path.h"
#include "core/trust/AcceptedSerial.h"
#include "core/trust/KeyText.h"
#include "core/trust/ManifestTrust.h"
#include "core/trust/TrustKeys.h"
#include "core/trust/TrustedFetch.h"
#include "tests/support/Digest.h"
#include "tests/support/HttpServer.h"
#include "tests/support/TempDir.h"
#include "tests/trust/Vectors.h"
#include "tools/packwell-pack/PackSigning.h"
#include "tools/packwell-sync/SyncMode.h"

namespace fs = std::filesystem;

namespace packwell {
namespace {

using testing::HasSubstr;
using testing::Not;

const std::string kMod = "mod bytes of a.jar";

std::chrono::sys_seconds Now() { return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()); }

// What the server publishes: a manifest and its signature, made as the admin's tool makes them.
struct Pack {
    std::string manifest;
    std::string signature;
    bool hasSignature = true;
    std::string modBody = kMod;

    // `serial` is the one the signed manifest gets; `signedAt` shifts its expiry.
    static Pack Signed(const std::string& lists, std::int64_t serial = 1, std::chrono::sys_seconds signedAt = Now(),
                       const platform::P256KeyPair& key = *ParsePrivateKeyPem(test::kVectorKeyPem)) {
        const std::string text = "[Update]\r\nserial=" + std::to_string(serial - 1) + "\r\n" + lists;
        const auto made = pack::SignManifest(text, fs::path(), key, 30, signedAt);
        return {made.manifest, made.signature};
    }
};

std::string Lists(bool withDigest = true) {
    return "[modlist]\r\nCount=1\r\nmod1=a.jar\r\nmod1size=" + std::to_string(kMod.size()) + "\r\n" +
           (withDigest ? "mod1sha256=" + test::DigestHexOf(kMod) + "\r\n" : "") + "[dellist]\r\nCount=1\r\nmod1=old.jar\r\n";
}

// A player's client of its own: a valid game folder holding a mod the dellist names and one of
// the player's own, an AppData folder, and a server.
struct Client {
    Client() {
        fs::create_directories(game / "versions" / "1.12.2");
        fs::create_directories(game / "assets");
        tmp.write("game/mods/1.12.2/old.jar", "old");
        tmp.write("game/mods/1.12.2/keep.jar", "the player's own");
    }

    void Publish(const Pack& pack) {
        server.serve("/Update", pack.manifest);
        if (pack.hasSignature) server.serve("/Update.sig", pack.signature);
        else server.serve("/Update.sig", "404: Not Found", 404);
        server.serve("/mods3/a.jar", pack.modBody);
    }

    // The headless client's whole run (check, downloads, cleanup) with `keys` built in.
    int Sync(const TrustKeys& keys) {
        cli::Options options;
        options.server = server.url("");
        options.gameDir = game;
        options.turbo = false;
        options.clean = true;
        options.keys = &keys;
        std::ostringstream out, err;
        const int status = static_cast<int>(cli::RunSync(options, out, err, false));
        log = out.str() + err.str();
        return status;
    }

    bool ModFetched() const {
        for (const auto& request : server.requests())
            if (request.path == "/mods3/a.jar") return true;
        return false;
    }
    fs::path Mod(const char* name) const { return game / "mods" / "1.12.2" / name; }
    fs::path DataDir() const { return tmp.appData() / "Quorvane" / "Packwell"; }

    test::TempDir tmp;
    fs::path game = tmp.root() / "game";
    test::HttpServer server;
    std::string log;
};

class SignedPack : public ::testing::Test {
protected:
    int Sync() { return client_.Sync(keys_); }
    fs::path Mod(const char* name) const { return client_.Mod(name); }

    Client client_;
    TrustKeys keys_ = TrustKeys::FromText(test::kVectorPublicKey);
    const std::string& log_ = client_.log;
};

TEST_F(SignedPack, ASignedPackIsSyncedAndItsSerialKept) {
    client_.Publish(Pack::Signed(Lists(), 5));

    EXPECT_EQ(Sync(), 0) << log_;
    EXPECT_EQ(test::readFile(Mod("a.jar")), kMod);
    EXPECT_FALSE(fs::exists(Mod("old.jar"))) << "the signed dellist is acted on";
    EXPECT_TRUE(fs::exists(Mod("keep.jar")));
    EXPECT_EQ(LoadAcceptedSerial(client_.DataDir()), 5);
}

// Whatever is wrong with the signed pack, the client acts on none of it: nothing fetched, nothing
// deleted, the manifest not kept, the reason in the log, and exit 2.
TEST_F(SignedPack, APackTheKeysDoNotVouchForIsNotActedOn) {
    struct Case {
        const char* what;
        std::function<Pack()> make;
        TrustRefusal refusal;
    };
    const auto tampered = [](std::function<void(Pack&)> change) {
        return [change] {
            Pack pack = Pack::Signed(Lists());
            change(pack);
            return pack;
        };
    };
    const Case cases[] = {
        {"one changed byte of the manifest",
         tampered([](Pack& p) { p.manifest[p.manifest.find("a.jar")] = 'b'; }), TrustRefusal::SignatureWrong},
        {"a dellist entry added after signing",
         tampered([](Pack& p) {
             p.manifest.replace(p.manifest.rfind("Count=1"), 7, "Count=2\r\nmod2=keep.jar");
         }),
         TrustRefusal::SignatureWrong},
        {"no Update.sig", tampered([](Pack& p) { p.hasSignature = false; }), TrustRefusal::NoSignature},
        {"signed by a key not built in",
         [] { return Pack::Signed(Lists(), 1, Now(), platform::GenerateP256()); }, TrustRefusal::SignatureWrong},
        {"a signature of the wrong length", tampered([](Pack& p) { p.signature = p.signature.substr(0, 84) + "\n"; }),
         TrustRefusal::SignatureUnread},
        {"a signature that is not base64", tampered([](Pack& p) { p.signature[10] = '*'; }), TrustRefusal::SignatureUnread},
        {"an expired manifest", [] { return Pack::Signed(Lists(), 1, Now() - std::chrono::days{31}); }, TrustRefusal::Expired},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Client client;  // a client of its own for each case
        client.Publish(c.make());

        EXPECT_EQ(client.Sync(keys_), 2);
        EXPECT_THAT(client.log, HasSubstr(RefusalText(c.refusal)));
        EXPECT_FALSE(client.ModFetched());
        EXPECT_FALSE(fs::exists(client.Mod("a.jar")));
        EXPECT_TRUE(fs::exists(client.Mod("old.jar"))) << "nothing deleted";
        EXPECT_TRUE(fs::exists(client.Mod("keep.jar")));
        EXPECT_FALSE(fs::exists(client.DataDir() / "Update.ini")) << "a refused manifest is not kept";
    }
}

TEST_F(SignedPack, AnOlderSerialIsRefusedAfterANewerOneAlsoAfterARestart) {
    client_.Publish(Pack::Signed(Lists(), 5));
    ASSERT_EQ(Sync(), 0) << log_;

    // The server rolled back to what it served before: every later run refuses it, as each run
    // of packwell-sync is a fresh start of the program.
    client_.Publish(Pack::Signed(Lists(), 4));
    client_.tmp.write("game/mods/1.12.2/old.jar", "old");
    EXPECT_EQ(Sync(), 2);
    EXPECT_THAT(log_, HasSubstr(RefusalText(TrustRefusal::SerialRolledBack)));
    EXPECT_TRUE(fs::exists(Mod("old.jar")));

    client_.Publish(Pack::Signed(Lists(), 5));  // the same one again is fine
    EXPECT_EQ(Sync(), 0) << log_;
}

// At the kept serial only the bytes accepted at it pass: another validly signed pack of that serial
// (here one whose dellist takes the player's own mod) is a replay, refused with the kept state as it
// was. A higher serial passes and keeps its own bytes' digest.
TEST_F(SignedPack, AtTheKeptSerialOnlyTheAcceptedBytesPass) {
    const Pack first = Pack::Signed(Lists(), 5);
    std::string takesKeep = Lists();
    takesKeep.replace(takesKeep.find("mod1=old.jar"), 12, "mod1=keep.jar");
    struct Case {
        const char* what;
        Pack next;
        int status;
        std::int64_t keptSerial;
    };
    const Case cases[] = {
        {"the same bytes again", first, 0, 5},
        {"other bytes at the same serial", Pack::Signed(takesKeep, 5), 2, 5},
        {"a higher serial", Pack::Signed(takesKeep, 6), 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Client client;
        client.Publish(first);
        ASSERT_EQ(client.Sync(keys_), 0) << client.log;
        const std::string keptBefore = test::readFile(client.DataDir() / kAcceptedSerialFile);

        client.Publish(c.next);
        EXPECT_EQ(client.Sync(keys_), c.status) << client.log;
        const AcceptedManifest kept = LoadAccepted(client.DataDir());
        EXPECT_EQ(kept.serial, c.keptSerial);
        if (c.status == 0) {
            EXPECT_EQ(kept.digest, ManifestDigest(c.next.manifest));
            continue;
        }
        EXPECT_THAT(client.log, HasSubstr(RefusalText(TrustRefusal::SerialReused)));
        EXPECT_EQ(test::readFile(client.DataDir() / kAcceptedSerialFile), keptBefore);
        EXPECT_TRUE(fs::exists(client.Mod("keep.jar"))) << "the replayed dellist is not acted on";
    }
}

// A kept serial written before digests were kept: the first pack at that serial passes (the player
// is not locked out by the upgrade) and its bytes are the only ones that pass from then on.
TEST_F(SignedPack, AKeptSerialWithoutADigestTakesTheFirstBytesAtItThenOnlyThose) {
    client_.tmp.write("appdata/Quorvane/Packwell/Trust.ini", "[Trust]\r\nserial=5\r\n");
    const Pack first = Pack::Signed(Lists(), 5);
    client_.Publish(first);
    EXPECT_EQ(Sync(), 0) << log_;
    EXPECT_EQ(LoadAccepted(client_.DataDir()).digest, ManifestDigest(first.manifest));

    client_.Publish(Pack::Signed(Lists(), 5, Now() - std::chrono::hours{1}));  // other expiry, other bytes
    EXPECT_EQ(Sync(), 2) << log_;
    EXPECT_THAT(log_, HasSubstr(RefusalText(TrustRefusal::SerialReused)));

    client_.Publish(first);
    EXPECT_EQ(Sync(), 0) << log_;
}

TEST_F(SignedPack, AModWhoseBytesAreNotTheSignedOnesIsNotKept) {
    Pack pack = Pack::Signed(Lists());
    pack.modBody = "other bytes, same size";
    pack.modBody.resize(kMod.size());
    client_.Publish(pack);

    EXPECT_EQ(Sync(), 1);
    EXPECT_FALSE(fs::exists(Mod("a.jar")));
}

TEST_F(SignedPack, AModTheSignedManifestGivesNoDigestForIsNeitherFetchedNorCounted) {
    client_.Publish(Pack::Signed(Lists(/*withDigest=*/false)));

    EXPECT_EQ(Sync(), 1) << "a listed mod skipped is not in step";
    EXPECT_FALSE(client_.ModFetched());
    EXPECT_FALSE(fs::exists(Mod("a.jar")));
    EXPECT_THAT(log_, HasSubstr("Мод без контрольной суммы (sha256) в подписанном конфиге, пропущен: a.jar"));
}

// The signature is fetched beside the manifest: a cancel while it hangs ends the whole fetch, and
// no manifest is left behind as if it had been judged.
TEST_F(SignedPack, ACancelWhileTheSignatureHangsEndsTheFetch) {
    const Pack pack = Pack::Signed(Lists());
    client_.server.serve("/Update", pack.manifest);
    client_.server.serveStall("/Update.sig", pack.signature.size(), "");
    std::atomic<bool> cancel{false};
    std::thread player([&] {
        const auto asked = [&] {
            for (const auto& request : client_.server.requests())
                if (request.path == "/Update.sig") return true;
            return false;
        };
        while (!asked()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        cancel = true;
    });
    fs::create_directories(client_.DataDir());
    const FetchedManifest fetched = FetchTrustedManifest({.baseUrl = client_.server.url(""),
                                                          .manifestPath = client_.DataDir() / "Update.ini",
                                                          .keys = &keys_,
                                                          .cancel = &cancel});
    player.join();

    EXPECT_EQ(fetched.fetched.error, FutureDownloads::DownloadError::Cancelled);
    EXPECT_FALSE(fetched.Usable());
    EXPECT_FALSE(fs::exists(client_.DataDir() / "Update.ini"));
}

TEST_F(SignedPack, WithoutKeysTheSamePackIsTakenAsItComesAsBefore) {
    Pack pack = Pack::Signed(Lists(/*withDigest=*/false));
    pack.hasSignature = false;
    client_.Publish(pack);
    keys_ = {};

    EXPECT_EQ(Sync(), 0) << log_;
    EXPECT_EQ(test::readFile(Mod("a.jar")), kMod);
}

// The server down (503), the manifest comes from a mirror the last accepted one listed, when its
// signature vouches for it: the pack is synced from there. A mirror's manifest the keys do not
// vouch for is refused as the server's would be.
TEST_F(SignedPack, WithTheServerDownTheManifestComesFromAMirrorOnlyWhenSigned) {
    test::HttpServer mirror;
    const std::string lists = Lists() + "[mirrors]\r\nCount=1\r\nurl1=" + mirror.url("") + "\r\n";
    client_.Publish(Pack::Signed(lists, 5));
    ASSERT_EQ(Sync(), 0) << log_;
    EXPECT_EQ(LoadAccepted(client_.DataDir()).mirrors, std::vector<std::string>{mirror.url("")});

    fs::remove(Mod("a.jar"));
    client_.tmp.write("game/mods/1.12.2/old.jar", "old");
    for (const char* path : {"/Update", "/Update.sig", "/mods3/a.jar"}) client_.server.serve(path, "busy", 503);
    Pack tampered = Pack::Signed(lists, 6);
    tampered.manifest[tampered.manifest.find("mod1=a.jar")] = 'M';
    mirror.serve("/Update", tampered.manifest);
    mirror.serve("/Update.sig", tampered.signature);
    mirror.serve("/mods3/a.jar", kMod);
    EXPECT_EQ(Sync(), 2) << log_;
    EXPECT_FALSE(fs::exists(Mod("a.jar")));
    EXPECT_TRUE(fs::exists(Mod("old.jar"))) << "nothing acted on";
    EXPECT_EQ(LoadAcceptedSerial(client_.DataDir()), 5);

    const Pack good = Pack::Signed(lists, 6);
    mirror.serve("/Update", good.manifest);
    mirror.serve("/Update.sig", good.signature);
    EXPECT_EQ(Sync(), 0) << log_;
    EXPECT_EQ(test::readFile(Mod("a.jar")), kMod);
    EXPECT_FALSE(fs::exists(Mod("old.jar")));
    EXPECT_EQ(LoadAcceptedSerial(client_.DataDir()), 6);
}

}  // namespace
}  // namespace packwell
