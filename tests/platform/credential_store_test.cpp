// The credential store against the real system store: the Secret Service on Linux (run inside a
// dbus-run-session with an unlocked gnome-keyring), Windows credentials under Wine. Entries live
// under a test-only service name; every test removes what it wrote.

#include "credential_store.h"
#include "desktop_required.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// after windows.h
#include <wincred.h>
#endif

namespace {

// WindowsLayout and WindowsUndecodableBlobsReadAsNothing spell this name out again as a wide
// suffix, so a change here must be made there too.
constexpr std::string_view kService = "chispin-platform-test";

// 5 UTF-16 code units, 4 characters, 10 bytes: "a", "é", "€" and U+1F600 (a surrogate pair).
constexpr std::string_view kMixedUnit = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";

// Builds a text of exactly the asked number of UTF-16 units: as many whole mixed units as fit,
// then one "a" for each unit left. 1281 gives 256 mixed units and one "a", which is 2561 bytes.
std::string mixedText(std::size_t codeUnits) {
    std::string text;
    while (codeUnits >= 5) {
        text += kMixedUnit;
        codeUnits -= 5;
    }
    text.append(codeUnits, 'a');
    return text;
}

// Tests get their entry names from entry(), which clears the name beforehand and remembers it, so
// that TearDown can remove it even when an assertion ended the test early.
class CredentialStoreTest : public ::testing::Test {
protected:
    // A skip here bypasses the test body but not TearDown, which then finds no entries and leaves
    // the store alone.
    void SetUp() override {
#ifndef _WIN32
        if (!std::getenv("DBUS_SESSION_BUS_ADDRESS"))
            SKIP_WITHOUT_DESKTOP(
                "no session bus: run inside dbus-run-session with gnome-keyring-daemon");
#endif
    }

    // An entry name of this test, removed again when the test ends.
    std::string entry(const std::string& name) {
        // The running test's name comes first, so two tests can both use a short name like
        // "missing" without sharing an entry.
        const std::string full =
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            name;
        // Clears what an interrupted earlier run may have left behind. EXPECT is used because the
        // ASSERT macros cannot return from a function with a result.
        EXPECT_EQ(platform::credentials::remove(kService, full), "");
        m_entries.push_back(full);
        return full;
    }

    void TearDown() override {
        // Some tests have already removed their entry, so this relies on removing a missing entry
        // being accepted.
        for (const std::string& e : m_entries)
            EXPECT_EQ(platform::credentials::remove(kService, e), "") << e;
    }

private:
    std::vector<std::string> m_entries;
};

TEST(CredentialTextTest, CountsUtf16CodeUnits) {
    const struct {
        std::string_view text;
        std::size_t units;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"\xC3\xB1", 1},          // ñ: 2 bytes, 1 unit
        {"\xE2\x82\xAC", 1},      // €: 3 bytes, 1 unit
        {"\xF0\x9F\xA6\x8A", 2},  // U+1F98A: 4 bytes, a surrogate pair
        {kMixedUnit, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::utf16Length(c.text), c.units) << c.text;
    // 1280 units are 256 mixed units of 10 bytes, hence 2560 bytes. The two counts differ, so a
    // limit counted in bytes would not pass for one counted in units.
    EXPECT_EQ(platform::utf16Length(mixedText(1280)), 1280u);
    EXPECT_EQ(mixedText(1280).size(), 2560u);  // bytes differ from units
}

TEST_F(CredentialStoreTest, RemovingAMissingEntrySucceeds) {
    const std::string e = entry("missing");
    // entry() has already removed the name once, so neither of these calls finds anything to
    // delete.
    EXPECT_EQ(platform::credentials::remove(kService, e), "");
    EXPECT_EQ(platform::credentials::remove(kService, e), "");
}

TEST_F(CredentialStoreTest, ReadingAMissingEntryGivesNothing) {
    EXPECT_EQ(platform::credentials::read(kService, entry("missing")), std::nullopt);
}

TEST_F(CredentialStoreTest, ValuesRoundTrip) {
    // The Spanish literal is split because a hex escape takes in every hex digit after it: the "a"
    // following \xB1 would otherwise become part of the escape. The last case is exactly as long
    // as the limit allows, so the limit itself is still accepted.
    const struct {
        const char* name;
        std::string value;
    } cases[] = {
        {"empty", ""},
        {"ascii", "client-secret-123"},
        {"spanish",
         "contrase\xC3\xB1"
         "a \xC2\xBF"
         "d\xC3\xB3nde?"},
        {"non-bmp", "\xF0\x9F\xA6\x8A clave \xF0\x9D\x84\x9E fin"},  // U+1F98A, U+1D11E
        {"limit", mixedText(platform::kMaxCredentialCodeUnits)},
    };
    for (const auto& c : cases) {
        const std::string e = entry(c.name);
        EXPECT_EQ(platform::credentials::write(kService, e, c.value), "") << c.name;
        EXPECT_EQ(platform::credentials::read(kService, e), c.value) << c.name;
    }
}

TEST_F(CredentialStoreTest, ValuesOverTheLimitAreRefusedAndNothingChanges) {
    const std::string tooLong = mixedText(platform::kMaxCredentialCodeUnits + 1);
    // Pins the limit at 1280 units, since the text is one unit longer than the constant.
    ASSERT_EQ(platform::utf16Length(tooLong), 1281u);

    const std::string fresh = entry("fresh");
    EXPECT_NE(platform::credentials::write(kService, fresh, tooLong), "");
    EXPECT_EQ(platform::credentials::read(kService, fresh), std::nullopt);

    // A refused write must also leave an earlier value alone, so the old one may not be deleted
    // before the new one is checked.
    const std::string existing = entry("existing");
    ASSERT_EQ(platform::credentials::write(kService, existing, "old"), "");
    EXPECT_NE(platform::credentials::write(kService, existing, tooLong), "");
    EXPECT_EQ(platform::credentials::read(kService, existing), "old");
}

TEST_F(CredentialStoreTest, InvalidUtf8IsRefused) {
    const std::string e = entry("invalid");
    // The byte FF never occurs in UTF-8. ED A0 80 has the shape of a three-byte character but
    // encodes U+D800, a surrogate, which UTF-8 does not allow.
    EXPECT_NE(platform::credentials::write(kService, e, "abc\xFF"), "");
    EXPECT_NE(platform::credentials::write(kService, e, "\xED\xA0\x80"),
              "");  // an encoded surrogate
    EXPECT_EQ(platform::credentials::read(kService, e), std::nullopt);
}

TEST_F(CredentialStoreTest, TheSecondWriteWins) {
    const std::string e = entry("twice");
    ASSERT_EQ(platform::credentials::write(kService, e, "first"), "");
    ASSERT_EQ(platform::credentials::write(kService, e, "second \xF0\x9F\x98\x80"), "");
    EXPECT_EQ(platform::credentials::read(kService, e), "second \xF0\x9F\x98\x80");
    // One removal must be enough after two writes: the second replaced the first and did not add
    // another entry beside it.
    EXPECT_EQ(platform::credentials::remove(kService, e), "");
    EXPECT_EQ(platform::credentials::read(kService, e), std::nullopt);
}

TEST_F(CredentialStoreTest, EntriesOfOtherServicesAreSeparate) {
    const std::string e = entry("shared-name");
    // Nothing is ever written under this service, so it needs no cleaning up. Removing the entry
    // there must not reach the one of the same name under kService.
    const std::string otherService = std::string(kService) + "-other";
    ASSERT_EQ(platform::credentials::write(kService, e, "mine"), "");
    EXPECT_EQ(platform::credentials::read(otherService, e), std::nullopt);
    EXPECT_EQ(platform::credentials::remove(otherService, e), "");
    EXPECT_EQ(platform::credentials::read(kService, e), "mine");
}

#ifdef _WIN32
// The layout other programs rely on: a generic credential "<entry>.<service>" whose blob is the
// value in UTF-16LE without terminator.
TEST_F(CredentialStoreTest, WindowsLayout) {
    const std::string e = entry("layout");
    const std::string value = "x\xC3\xA9\xF0\x9F\x98\x80";  // x, é, U+1F600
    // Low byte first: x is 78 00 and é is E9 00. U+1F600 becomes the pair D83D DE00, stored as 3D
    // D8 00 DE, which makes 8 bytes in all.
    const unsigned char expectedBlob[] = {'x', 0x00, 0xE9, 0x00, 0x3D, 0xD8, 0x00, 0xDE};
    ASSERT_EQ(platform::credentials::write(kService, e, value), "");

    PCREDENTIALW credential = nullptr;
    // Copying char by char widens each byte on its own, which is correct for ASCII only; test
    // names and entry suffixes must stay within it.
    std::wstring targetName(e.begin(), e.end());  // the entry name is ASCII
    targetName += L".chispin-platform-test";
    ASSERT_TRUE(CredReadW(targetName.c_str(), CRED_TYPE_GENERIC, 0, &credential)) << GetLastError();
    EXPECT_EQ(credential->Type, static_cast<DWORD>(CRED_TYPE_GENERIC));
    EXPECT_EQ(std::wstring(credential->TargetName), targetName);
    EXPECT_EQ(std::wstring(credential->UserName), std::wstring(e.begin(), e.end()));
    EXPECT_EQ(credential->Persist, static_cast<DWORD>(CRED_PERSIST_ENTERPRISE));
    EXPECT_EQ(credential->Flags, 0u);
    EXPECT_EQ(credential->AttributeCount, 0u);
    EXPECT_TRUE(credential->TargetAlias == nullptr || credential->TargetAlias[0] == L'\0');
    ASSERT_NE(credential->Comment, nullptr);
    // Tests only that the comment starts with this text; what follows is left open.
    EXPECT_EQ(std::wstring(credential->Comment).rfind(L"Chisp\u00EDn ", 0), 0u);
    // Asserted before the bytes are compared, so that the range read below stays inside the blob.
    ASSERT_EQ(credential->CredentialBlobSize, sizeof(expectedBlob));
    EXPECT_EQ(std::vector<unsigned char>(credential->CredentialBlob,
                                         credential->CredentialBlob + sizeof(expectedBlob)),
              std::vector<unsigned char>(expectedBlob, expectedBlob + sizeof(expectedBlob)));
    // CredReadW returns the credential with its strings and blob in one allocation, which this
    // single call releases.
    CredFree(credential);
}

// A blob written by someone else that is not UTF-16 (odd size, lone surrogate) reads as nothing.
TEST_F(CredentialStoreTest, WindowsUndecodableBlobsReadAsNothing) {
    // Three bytes cannot be split into 16-bit units, and 3D D8 is the high surrogate D83D with no
    // low one after it.
    const struct {
        const char* name;
        std::vector<unsigned char> blob;
    } cases[] = {
        {"odd", {'a', 0x00, 'b'}},
        {"lone-surrogate", {'a', 0x00, 0x3D, 0xD8}},
    };
    for (const auto& c : cases) {
        // The credential is written through the Windows API, but under a name from entry(), so
        // TearDown removes it as well.
        const std::string e = entry(c.name);
        std::wstring targetName(e.begin(), e.end());
        // Must match the store's own naming exactly; otherwise the read would find no entry and
        // the test would pass without decoding anything.
        targetName += L".chispin-platform-test";
        std::wstring userName(e.begin(), e.end());
        // CREDENTIALW takes pointers to non-const data, hence the local copies of the blob and the
        // names, which have to live until CredWriteW returns.
        std::vector<unsigned char> blob = c.blob;
        CREDENTIALW credential{};
        credential.Type = CRED_TYPE_GENERIC;
        credential.TargetName = targetName.data();
        credential.UserName = userName.data();
        credential.Persist = CRED_PERSIST_ENTERPRISE;
        credential.CredentialBlobSize = static_cast<DWORD>(blob.size());
        credential.CredentialBlob = blob.data();
        ASSERT_TRUE(CredWriteW(&credential, 0)) << GetLastError();
        EXPECT_EQ(platform::credentials::read(kService, e), std::nullopt) << c.name;
    }
}
#endif

}  // namespace
