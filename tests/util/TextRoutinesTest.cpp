/*
 * Checks two text helpers of AllInOne. RandomDigits must return exactly the requested number of
 * decimal digits, including zero and 255, and two quick calls must differ. ExpandEnvText replaces
 * %NAME% references to set variables, matching names without regard to case. It leaves unset
 * names, lone percent signs and empty input as they are. It throws std::length_error once the
 * result passes 255 characters, counted as characters rather than bytes. The fixture sets one
 * variable and unsets another before each expansion test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Addons/Custom/AllInOne/AllInOne.h"
#include "platform/Utf8Path.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSystem.h"

namespace {

using packwell::test::SetEnv;

TEST(RandomDigits, GivesCountDigitsAndFreshValues) {
    // 0 and 255 are the ends of the uint8_t range the count is cast to.
    for (int n : {0, 1, 20, 255}) {
        const std::string digits = AllInOne::RandomDigits(static_cast<std::uint8_t>(n));
        EXPECT_EQ(digits.size(), static_cast<std::size_t>(n));
        EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << digits;
    }
    // Two calls within one clock tick must not name the same file.
    EXPECT_NE(AllInOne::RandomDigits(20), AllInOne::RandomDigits(20));
}

class ExpandEnvText : public testing::Test {
protected:
    void SetUp() override {
        SetEnv("PWTEST_ALPHA", "alpha");
        // The unset variable is the case that must come back with its percent signs intact.
        SetEnv("PWTEST_NONE", std::nullopt);
    }
    // Also clears the long values the length test stores in PWTEST_ALPHA.
    void TearDown() override { SetEnv("PWTEST_ALPHA", std::nullopt); }
};

TEST_F(ExpandEnvText, ReplacesKnownReferencesAndKeepsTheRest) {
    const std::pair<const char*, const char*> cases[] = {
        {"%PWTEST_ALPHA%", "alpha"},
        {"%pwtest_alpha%", "alpha"},  // names are case-blind, as "%appdata%" relies on
        {"x%PWTEST_ALPHA%y%PWTEST_ALPHA%", "xalphayalpha"},
        {"%PWTEST_NONE%\\.minecraft", "%PWTEST_NONE%\\.minecraft"},
        {"50%", "50%"},
        {"%%", "%%"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(AllInOne::ExpandEnvText(text), expected) << text;
}

TEST_F(ExpandEnvText, ExpandsAppData) {
    // While this TempDir lives, "%appdata%" must expand to its appData() folder.
    packwell::test::TempDir dir;
    EXPECT_EQ(AllInOne::ExpandEnvText("%appdata%"), packwell::Utf8FromPath(dir.appData()));
}

// 255 characters fit; one more is refused, not cut into another folder's name.
TEST_F(ExpandEnvText, RefusesResultBeyond255Characters) {
    SetEnv("PWTEST_ALPHA", std::string(250, 'a'));
    // 250 letters plus "12345" make exactly 255, the largest accepted length.
    EXPECT_EQ(AllInOne::ExpandEnvText("%PWTEST_ALPHA%12345").size(), 255u);
    EXPECT_THROW(AllInOne::ExpandEnvText("%PWTEST_ALPHA%123456"), std::length_error);
    // Characters, not bytes: 255 Cyrillic letters take 510 bytes and still fit.
    std::string cyrillic;
    for (int i = 0; i < 255; ++i) cyrillic += "ж";
    SetEnv("PWTEST_ALPHA", cyrillic);
    EXPECT_EQ(AllInOne::ExpandEnvText("%PWTEST_ALPHA%"), cyrillic);
    EXPECT_THROW(AllInOne::ExpandEnvText("%PWTEST_ALPHA%ж"), std::length_error);
}

}  // namespace
