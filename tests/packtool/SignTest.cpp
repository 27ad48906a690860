#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/extras/ForgeInstall.h"
#include "core/extras/SetupsPlus.h"
#include "core/manifest/Manifest.h"
#include "core/settings/IniFile.h"
#include "core/trust/KeyText.h"
#include "core/trust/SignedFields.h"
#include "tests/packtool/PackFixture.h"
#include "tools/packwell-pack/PackCheck.h"
#include "tools/packwell-pack/PackRefresh.h"
#include "tools/packwell-pack/PackSigning.h"

namespace fs = std::filesystem;

namespace packwell::pack {
namespace {

using Kind = Problem::Kind;

std::chrono::sys_seconds Now() { return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()); }

class Signing : public ::testing::Test {
protected:
    void SetUp() override {
        publicKey_ = GenerateKeyFile(keyFile_);
        keys_ = TrustKeys::FromText(publicKey_);
        RefreshPack({.dir = pack_.dir});
    }

    SignedFields Fields() const { return ReadSignedFields(IniData::Parse(pack_.manifest())); }
    bool Verifies() const {
        const auto signature = ParseSignatureText(test::readFile(pack_.dir / kSignatureFile));
        return signature && platform::VerifyP256(keys_.keys.at(0), pack_.manifest(), *signature);
    }
    std::vector<Kind> Problems(std::chrono::sys_seconds now = Now()) const {
        std::vector<Kind> kinds;
        for (const Problem& p : CheckPack(pack_.dir, {.keys = &keys_, .now = now})) kinds.push_back(p.kind);
        return kinds;
    }

    test::PackFixture pack_;
    fs::path keyFile_ = pack_.tmp.root() / "admin.key";
    std::string publicKey_;
    TrustKeys keys_;
};

TEST_F(Signing, AKeyIsMadeOwnerOnlyAndNeverOverwritten) {
    const auto key = ParsePrivateKeyPem(test::readFile(keyFile_));
    ASSERT_TRUE(key);
    EXPECT_EQ(ParsePublicKey(publicKey_), key->point) << "the printed line is the file's public key";
#ifndef _WIN32
    EXPECT_EQ(fs::status(keyFile_).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
#endif
    const std::string before = test::readFile(keyFile_);
    EXPECT_THROW(GenerateKeyFile(keyFile_), PackError);
    EXPECT_EQ(test::readFile(keyFile_), before);
}

TEST_F(Signing, SigningTwiceRaisesTheSerialByOneAndNamesEveryProgram) {
    pack_.write("Update.exe", "MZ new client");
    const SignedManifest first = SignPack(pack_.dir, keyFile_, 30);
    EXPECT_EQ(first.serial, 1);
    EXPECT_TRUE(Verifies());
    const SignedManifest second = SignPack(pack_.dir, keyFile_, 10);
    EXPECT_EQ(second.serial, 2);
    EXPECT_TRUE(Verifies());

    const SignedFields fields = Fields();
    EXPECT_EQ(fields.serial, 2);
    ASSERT_TRUE(fields.expires);
    const auto validFor = std::chrono::duration<double, std::ratio<86400>>(*fields.expires - Now()).count();
    EXPECT_NEAR(validFor, 10.0, 0.01);
    EXPECT_TRUE(fields.programs.windowsClient);
    EXPECT_FALSE(fields.programs.linuxClient) << "no Update-linux in the directory";
    EXPECT_TRUE(fields.programs.setups);
    EXPECT_TRUE(fields.programs.forge);
    EXPECT_EQ(ReadManifest(IniData::Parse(pack_.manifest())).modList.entries.size(), pack_.mods.size()) << "the lists stay";
    EXPECT_EQ(Problems(), std::vector<Kind>{});
}

TEST_F(Signing, ARefreshWithAKeyPublishesTheNewListsSigned) {
    pack_.write("mods3/new.jar", "new");
    const RefreshResult result = RefreshPack({.dir = pack_.dir, .signKey = keyFile_});
    EXPECT_TRUE(result.written);
    EXPECT_EQ(result.serial, 1);
    EXPECT_TRUE(Verifies());
    EXPECT_EQ(ReadManifest(IniData::Parse(pack_.manifest())).modList.entries.size(), pack_.mods.size() + 1);

    // A key that cannot be read stops it before anything is written.
    const std::string before = pack_.manifest();
    pack_.write("mods3/newer.jar", "newer");
    const fs::path notAKey = pack_.write("not.key", "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n");
    EXPECT_THROW(RefreshPack({.dir = pack_.dir, .signKey = notAKey}), PackError);
    EXPECT_EQ(pack_.manifest(), before);
}

TEST_F(Signing, TheCheckFindsWhatClientsWithKeysWouldRefuse) {
    SignPack(pack_.dir, keyFile_, 30);
    ASSERT_EQ(Problems(), std::vector<Kind>{});

    EXPECT_EQ(Problems(Now() + std::chrono::days{25}), std::vector<Kind>{Kind::ExpiresSoon});
    EXPECT_EQ(Problems(Now() + std::chrono::days{31}), std::vector<Kind>{Kind::BadExpiry});

    pack_.write(kSetupsFileName, "MZ settings, changed after signing");
    pack_.write("Update-linux", "\x7f" "ELF added after signing");
    EXPECT_EQ(Problems(), (std::vector<Kind>{Kind::ProgramUnsigned, Kind::WrongHash}));

    SignPack(pack_.dir, keyFile_, 30);
    pack_.setManifest(pack_.manifest() + "[dellist]\r\nCount=1\r\nmod1=player.jar\r\n");
    EXPECT_EQ(Problems(), std::vector<Kind>{Kind::BadSignature});

    fs::remove(pack_.dir / kSignatureFile);
    EXPECT_EQ(Problems(), std::vector<Kind>{Kind::Unsigned});

    // Signed, checked without a key: said, but not a problem.
    SignPack(pack_.dir, keyFile_, 30);
    const auto unverified = CheckPack(pack_.dir);
    ASSERT_EQ(unverified.size(), 1u);
    EXPECT_EQ(unverified[0].kind, Kind::Unverified);
    EXPECT_TRUE(unverified[0].warning);
}

}  // namespace
}  // namespace packwell::pack
