// The host's secret entries: the client record's rules, and the entries over the real credential
// store (the Secret Service in the test desktop's throwaway keyring) under a test-only service.

#include "secret_entries.h"
#include "desktop_required.h"
#include "google_client.h"
#include "secret_calls.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

TEST(GoogleClientRecordTest, WrittenCompactWithIdFirstAndReadBack) {
    const GoogleClient client{u"123.apps.googleusercontent.com"_s, u"a+b&c=d\"é\\"_s};
    const QByteArray json = clientRecordJson(client);
    EXPECT_EQ(json, R"({"id":"123.apps.googleusercontent.com","secret":"a+b&c=d\"é\\"})");
    const Result<GoogleClient> read = parseClientRecord(json);
    ASSERT_FALSE(read.isError()) << read.error().toStdString();
    EXPECT_EQ(read.value().id, client.id);
    EXPECT_EQ(read.value().secret, client.secret);
}

TEST(GoogleClientRecordTest, MembersInAnyOrderAndOthersIgnored) {
    const Result<GoogleClient> client =
        parseClientRecord(R"( { "secret" : "s", "id":"i", "n": 3, "o": {"id": 1} } )");
    ASSERT_FALSE(client.isError()) << client.error().toStdString();
    EXPECT_EQ(client.value().id, u"i"_s);
    EXPECT_EQ(client.value().secret, u"s"_s);
}

TEST(GoogleClientRecordTest, BadRecordsSayWhatIsWrong) {
    const struct {
        const char* json;
        const char* mentions;
    } cases[] = {
        {R"({"id":"i"})", "falta el miembro \"secret\""},
        {R"({"secret":"s"})", "falta el miembro \"id\""},
        {R"({"id":"i","secret":5})", "\"secret\" no es un texto"},
        {R"({"id":"i","secret":"s","id":"j"})", "\"id\" está repetido"},
        {R"({"id":"i","secret":"s","\u0069d":"j"})", "\"id\" está repetido"},
        {R"({"id":"i","n":1,"n":2,"secret":"s"})", "\"n\" está repetido"},
        {R"(["id","secret"])", "no es un objeto"},
        {R"({"id":"i","secret":"s")", "no es JSON válido"},
        {"", "no es JSON válido"},
    };
    for (const auto& c : cases) {
        const QString error = parseClientRecord(c.json).error();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.mentions)))
            << c.json << " → " << error.toStdString();
    }
    // Equal names inside a nested value are not repeated members of the record.
    EXPECT_FALSE(parseClientRecord(R"({"o":{"a":1,"a":2},"id":"i","secret":"s"})").isError());
}

class SecretEntriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DBUS_SESSION_BUS_ADDRESS"))
            SKIP_WITHOUT_DESKTOP(
                "no session bus: run inside the test desktop (scripts/with-desktop)");
        for (const char* entry : {SecretEntries::kGoogleClient, SecretEntries::kFishAudioKey})
            ASSERT_FALSE(m_secrets.remove(entry).isError());
    }
    void TearDown() override {
        if (IsSkipped())
            return;
        for (const char* entry : {SecretEntries::kGoogleClient, SecretEntries::kFishAudioKey})
            EXPECT_FALSE(m_secrets.remove(entry).isError());
    }

    // A service per test: CTest runs the tests side by side against one keyring.
    SecretEntries m_secrets{std::string("chispin-secret-entries-test-") +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(SecretEntriesTest, EntriesAreReplacedWholeAndRemovedEvenWhenMissing) {
    EXPECT_FALSE(m_secrets.remove(SecretEntries::kFishAudioKey).isError());
    EXPECT_EQ(m_secrets.read(SecretEntries::kFishAudioKey), std::nullopt);
    EXPECT_FALSE(m_secrets.write(SecretEntries::kFishAudioKey, u"primera clave larga"_s).isError());
    EXPECT_FALSE(m_secrets.write(SecretEntries::kFishAudioKey, u"🦊 segunda"_s).isError());
    EXPECT_EQ(m_secrets.read(SecretEntries::kFishAudioKey), u"🦊 segunda"_s);
    EXPECT_FALSE(m_secrets.remove(SecretEntries::kFishAudioKey).isError());
    EXPECT_EQ(m_secrets.read(SecretEntries::kFishAudioKey), std::nullopt);
    EXPECT_TRUE(m_secrets.write(SecretEntries::kFishAudioKey, QString(1281, u'x')).isError());
    EXPECT_EQ(m_secrets.read(SecretEntries::kFishAudioKey), std::nullopt);
}

// Read off the calling thread, handed back on it.
Result<GoogleClient> loaded(const SecretEntries& secrets) {
    QObject context;
    std::optional<Result<GoogleClient>> client;
    loadClient(SecretCalls(secrets), &context, [&](const Result<GoogleClient>& c) { client = c; });
    EXPECT_TRUE(waitUntil([&] { return client.has_value(); }));
    return client.value_or(Failure{u"no answer"_s});
}

TEST_F(SecretEntriesTest, TheClientLoadsFromItsEntry) {
    EXPECT_EQ(loaded(m_secrets).error(), u"no_client"_s);

    ASSERT_FALSE(m_secrets.write(SecretEntries::kGoogleClient, uR"({"id":"i"})"_s).isError());
    EXPECT_EQ(m_secrets.read(SecretEntries::kGoogleClient), uR"({"id":"i"})"_s);
    EXPECT_TRUE(loaded(m_secrets).error().contains(u"falta el miembro \"secret\""_s));

    ASSERT_FALSE(m_secrets
                     .write(SecretEntries::kGoogleClient,
                            QString::fromUtf8(clientRecordJson({u"id"_s, u"s&=+"_s})))
                     .isError());
    const Result<GoogleClient> client = loaded(m_secrets);
    ASSERT_FALSE(client.isError()) << client.error().toStdString();
    EXPECT_EQ(client.value().secret, u"s&=+"_s);
}

}  // namespace
