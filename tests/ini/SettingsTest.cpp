/*
 * Checks that saving keeps a file's other keys while rewriting the three settings in place, that
 * white-list matching is a case-sensitive search inside one string, and where the data folder goes
 * from APPDATA or, on Linux without it, from XDG_DATA_HOME or HOME. ScopedEnv restores each
 * variable when it leaves scope, so nested scopes unwind in reverse order and each block below
 * starts from the outer ones' values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "core/cleanup/WhiteList.h"
#include "core/settings/Settings.h"
#include "core/settings/SharedValues.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSystem.h"

namespace fs = std::filesystem;
using namespace packwell;
using packwell::test::readFile;
using packwell::test::TempDir;

namespace {

TEST(SaveSettings, WritesAllThreeKeysInOrder) {
    TempDir dir;
    const IniFile ini(dir.appData() / "Settings.ini");
    dir.write("appdata/Settings.ini", "[Settings]\r\nWhiteList=a.jar\r\n");
    // The three fields come out in order as GameFolder, Turbo and ExtraOptions after the WhiteList
    // key already there, with the bools written as 0 or 1.
    settings::SaveSettings(ini, {"/games/mc", false, true});
    EXPECT_EQ(readFile(ini.FileName()), "[Settings]\r\nWhiteList=a.jar\r\nGameFolder=/games/mc\r\nTurbo=0\r\nExtraOptions=1\r\n");
    // A second save changes the same lines in place: no key is added twice and WhiteList keeps its
    // first position.
    settings::SaveSettings(ini, {"/games/other", true, true});
    EXPECT_EQ(readFile(ini.FileName()),
              "[Settings]\r\nWhiteList=a.jar\r\nGameFolder=/games/other\r\nTurbo=1\r\nExtraOptions=1\r\n");
}

TEST(IsWhiteListed, NameCountsWhenItOccursInTheValue) {
    const std::string value = "a.jarb.jar";
    EXPECT_TRUE(IsWhiteListed(value, "a.jar"));
    EXPECT_TRUE(IsWhiteListed(value, "b.jar"));
    // "jarb.jar" spans the join of the two names, so the value is searched as one string with no
    // separator between entries.
    EXPECT_TRUE(IsWhiteListed(value, "jarb.jar"));
    EXPECT_FALSE(IsWhiteListed(value, "A.jar"));
    EXPECT_FALSE(IsWhiteListed(value, "c.jar"));
    EXPECT_FALSE(IsWhiteListed("", "a.jar"));
}

// Sets or clears environment variables for one test and puts them back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Keeps the old value, nullopt when the variable was unset, so the destructor can set it
        // back or unset it.
        old_ = test::GetEnv(name);
        // A null value unsets the variable instead of setting it empty.
        test::SetEnv(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    ~ScopedEnv() { test::SetEnv(name_, old_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SharedValues, DataFolderFollowsAppDataWhenSet) {
    TempDir dir;
    EXPECT_EQ(AppDataDir(), dir.appData() / "Quorvane" / "Packwell");
    EXPECT_EQ(RoamingDir(), dir.appData());
    EXPECT_EQ(SettingsIniPath(), dir.appData() / "Quorvane" / "Packwell" / "Settings.ini");
    EXPECT_EQ(ManifestIniPath(), dir.appData() / "Quorvane" / "Packwell" / "Update.ini");
    // Creates the folder, which the next check requires to exist.
    EnsureAppDataDir();
    EXPECT_TRUE(fs::is_directory(AppDataDir()));
}

#ifndef _WIN32
// Linux only: Windows always has APPDATA and no XDG folders.
TEST(SharedValues, DataFolderFollowsXdgWithoutAppData) {
    TempDir dir;
    const ScopedEnv noAppData("APPDATA", nullptr);
    // With APPDATA gone and HOME at the temporary root, every fallback below lands inside the
    // temporary folder.
    const ScopedEnv home("HOME", dir.root().c_str());
    {
        const ScopedEnv xdg("XDG_DATA_HOME", (dir.root() / "data").c_str());
        EXPECT_EQ(AppDataDir(), dir.root() / "data" / "Quorvane" / "Packwell");
    }
    {
        // Once XDG_DATA_HOME is unset, the data folder falls back to .local/share under HOME.
        const ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(AppDataDir(), dir.root() / ".local" / "share" / "Quorvane" / "Packwell");
    }
    {
        const ScopedEnv relative("XDG_DATA_HOME", "relative/data");  // not absolute: ignored
        EXPECT_EQ(AppDataDir(), dir.root() / ".local" / "share" / "Quorvane" / "Packwell");
    }
    {
        const ScopedEnv empty("APPDATA", "");  // empty counts as unset, never the root folder
        // With APPDATA empty, the roaming folder falls back to HOME.
        EXPECT_EQ(RoamingDir(), dir.root());
    }
}
#endif

}  // namespace
