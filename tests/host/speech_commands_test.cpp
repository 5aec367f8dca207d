// The speech proxy: its cache file names, the request it sends, and the four commands against a
// loopback stand-in for the voice service, with a real cache folder and the real keyring of the
// test desktop under a test-only service.

#include "speech/speech_commands.h"
#include "command_bridge.h"
#include "desktop_required.h"
#include "endless_http_server.h"
#include "fake_http_server.h"
#include "host_network.h"
#include "resident_memory.h"
#include "secret_calls.h"
#include "secret_entries.h"
#include "speech/fish_request.h"
#include "speech/speech_cache.h"
#include "wait_until.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

TEST(SpeechCacheTest, FileNameIsFnv1aOfModelVoiceAndText) {
    // Pins the exact name, not just its shape: a change to the hash or to how the three parts are
    // joined fails here, and in use it would leave clips already on disk unfound.
    EXPECT_EQ(SpeechCache::fileName(u"s1"_s, u""_s, u"abc"_s), u"88dba48076e4c0f7.mp3"_s);
    // FNV-1a 64 of the empty key is the offset basis itself; "||" is what an all-empty call hashes.
    const QString names[] = {
        SpeechCache::fileName(u"s1"_s, u"v"_s, u"¡Hola!"_s),
        SpeechCache::fileName(u"s1"_s, u" v "_s, u"¡Hola!"_s),
        SpeechCache::fileName(u"s2-pro"_s, u"v"_s, u"¡Hola!"_s),
        SpeechCache::fileName(u"s1"_s, u"v"_s, u"¡Hola"_s),
    };
    for (const QString& name : names)
        EXPECT_TRUE(QRegularExpression(u"^[0-9a-f]{16}\\.mp3$"_s).match(name).hasMatch())
            << name.toStdString();
    // Four distinct names from four calls: the voice goes into the name untrimmed, so "v" and " v
    // " differ, as do two models or a text that lacks only its final "!".
    EXPECT_EQ(QSet<QString>(std::begin(names), std::end(names)).size(), 4);
}

TEST(FishRequestTest, BodyNamesTheTrimmedVoiceOnlyWhenThereIsOne) {
    // An empty voice and one of spaces alone both leave out reference_id, while " v1 " is sent as
    // "v1". The bodies are compared byte for byte, so key order, spacing and the escaped quotes
    // count too.
    const struct {
        const char* voiceId;
        const char* body;
    } cases[] = {
        {"", R"({"format":"mp3","latency":"normal","text":"¡Hola, \"tú\"!"})"},
        {"   ", R"({"format":"mp3","latency":"normal","text":"¡Hola, \"tú\"!"})"},
        {" v1 ",
         R"({"format":"mp3","latency":"normal","reference_id":"v1","text":"¡Hola, \"tú\"!"})"},
    };
    for (const auto& c : cases) {
        const auto built =
            buildFishRequest(QUrl(u"https://example.test"_s), u"k"_s, u"¡Hola, \"tú\"!"_s,
                             QString::fromUtf8(c.voiceId), u"s1"_s);
        ASSERT_FALSE(built.isError()) << c.voiceId;
        EXPECT_EQ(built.value().body, QByteArray(c.body)) << c.voiceId;
        // The base address comes in without a path; the builder adds /v1/tts.
        EXPECT_EQ(built.value().request.url(), QUrl(u"https://example.test/v1/tts"_s));
    }
}

TEST(FishRequestTest, ControlCharactersNeverReachAHeader) {
    // CR LF would end one header and start another. A bare LF, a NUL and DEL (0x7f) are refused as
    // well, whether in the model or in the key. The _s literal carries its length, so the NUL
    // really is part of the string.
    const struct {
        QString model;
        QString key;
    } cases[] = {
        {u"s1\r\nX-Evil: 1"_s, u"clave-1"_s},
        {u"s1\n"_s, u"clave-1"_s},
        {u"s\u0000"_s, u"clave-1"_s},
        {u"s1"_s, u"k\r\nHost: elsewhere"_s},
        {u"s1"_s, u"k\u007f"_s},
    };
    for (const auto& c : cases) {
        const auto built =
            buildFishRequest(QUrl(u"https://example.test"_s), c.key, u"t"_s, u""_s, c.model);
        ASSERT_TRUE(built.isError()) << c.model.toStdString();
        EXPECT_TRUE(built.error().startsWith(u"network: "_s));
        EXPECT_FALSE(built.error().contains(c.key)) << "the key must not show in an error";
    }
}

TEST(FishRequestTest, ErrorBodyIsOneBoundedLineOfText) {
    EXPECT_EQ(fishStatusError(402, "Payment required"), u"fish_402: Payment required"_s);
    // With no body the colon and space stay, so the text has the same prefix in every case.
    EXPECT_EQ(fishStatusError(503, ""), u"fish_503: "_s);
    // CR and LF each turn into a space: the "\r\n" after <html> gives two, the lone "\n" after
    // </b> gives one. The 100,000 bytes that follow force the cut, and the 400 characters allowed
    // below include the "fish_500: " prefix.
    const QString page = fishStatusError(500, "<html>\r\n<b>x</b>\n" + QByteArray(100'000, 'x'));
    EXPECT_TRUE(page.startsWith(u"fish_500: <html>  <b>x</b> xxx"_s))
        << page.left(40).toStdString();
    EXPECT_LE(page.size(), 400);
    EXPECT_FALSE(page.contains(u'\n'));
}

// Members are destroyed in reverse order, so m_bridge, declared last, goes before the network and
// the secrets its commands were registered with. Keep it last when adding members.
class SpeechCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DBUS_SESSION_BUS_ADDRESS"))
            SKIP_WITHOUT_DESKTOP(
                "no session bus: run inside the test desktop (scripts/with-desktop)");
        ASSERT_TRUE(m_dir.isValid());
        // Starts each test without a key, even if an earlier run stopped before its TearDown.
        // Removing an entry that does not exist has to count as success, since that is the usual
        // case here.
        ASSERT_FALSE(m_secrets.remove(SecretEntries::kFishAudioKey).isError());
        // serviceUrl() is virtual and is called here, not in a constructor, so a derived fixture's
        // override is used and its server already exists.
        registerSpeechCommands(m_bridge, SecretCalls(m_secrets), m_network,
                               {serviceUrl(), m_dir.filePath(u"cache/tts"_s)});
        // The default answer is a good clip; tests that need another one replace the handler
        // before they call.
        m_server.setHandler([](const FakeHttpServer::Request&) {
            return FakeHttpServer::Response{200, {}, kClip};
        });
    }
    // GoogleTest also calls this after a failed or skipped SetUp, so there may be no key to remove
    // and the result is ignored.
    void TearDown() override { m_secrets.remove(SecretEntries::kFishAudioKey); }
    // Where the commands find the voice service.
    virtual QUrl serviceUrl() const { return m_server.url(); }

    // Turns the bridge's callback into a return value by waiting until it has fired. If it does
    // not, the expectation fails and the caller gets a "no answer" error instead of reading an
    // empty optional.
    CommandResult call(const QString& name, const QJsonObject& arguments = {}) {
        std::optional<CommandResult> result;
        m_bridge.invoke(name, arguments, [&](const CommandResult& r) { result = r; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result.value_or(CommandResult::error(u"no answer"_s));
    }
    CommandResult tts(const QString& text, const QString& voiceId = {},
                      const QString& model = u"s1"_s) {
        return call(u"fish_tts"_s,
                    {{u"text"_s, text}, {u"voiceId"_s, voiceId}, {u"model"_s, model}});
    }
    // Takes the same arguments as tts(), so a test can name the file a call would use. Pass the
    // voice exactly as spelled there, spaces included; fileName() wants the three parts in another
    // order.
    QString cacheFile(const QString& text, const QString& voiceId = {},
                      const QString& model = u"s1"_s) {
        return m_dir.filePath(u"cache/tts/"_s + SpeechCache::fileName(model, voiceId, text));
    }
    // A failed ASSERT returns from this helper only; the calling test carries on.
    void setKey(const QString& key) {
        ASSERT_FALSE(call(u"set_fish_key"_s, {{u"key"_s, key}}).isError());
    }

    // 2004 bytes, mostly 0xfb, which is never valid in UTF-8: a clip that passed through text on
    // its way would not compare equal.
    static inline const QByteArray kClip = QByteArray("ID3\x04", 4) + QByteArray(2000, '\xfb');
    QTemporaryDir m_dir;
    FakeHttpServer m_server;
    // One service per test: CTest runs the tests side by side, in one keyring.
    SecretEntries m_secrets{std::string("chispin-speech-test-") +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    HostNetwork m_network{500ms};
    CommandBridge m_bridge;
};

TEST_F(SpeechCommandsTest, KeyIsStoredTrimmedAndBlankOrDeleteRemovesIt) {
    EXPECT_EQ(call(u"has_fish_key"_s).jsonValue(), QJsonValue(false));
    // Deleting a key that was never stored succeeds with null, just like deleting a real one
    // below.
    EXPECT_EQ(call(u"delete_fish_key"_s).jsonValue(), QJsonValue(QJsonValue::Null));
    // The no-break space U+00A0 is trimmed along with the ordinary space, tab and newline.
    setKey(u"\u00a0 clave-1 \t\n"_s);
    EXPECT_EQ(m_secrets.read(SecretEntries::kFishAudioKey), u"clave-1"_s);
    EXPECT_EQ(call(u"has_fish_key"_s).jsonValue(), QJsonValue(true));
    setKey(u"   "_s);
    EXPECT_EQ(call(u"has_fish_key"_s).jsonValue(), QJsonValue(false));
    setKey(u"clave-2"_s);
    EXPECT_EQ(call(u"delete_fish_key"_s).jsonValue(), QJsonValue(QJsonValue::Null));
    // Nothing is stored at all, as opposed to an empty string being stored.
    EXPECT_EQ(m_secrets.read(SecretEntries::kFishAudioKey), std::nullopt);
}

TEST_F(SpeechCommandsTest, NewPhraseIsRequestedOnceThenServedFromDiskEvenWithoutKey) {
    setKey(u" clave-secreta "_s);
    const CommandResult first = tts(u"¡Hola, Entrenador!"_s, u" voz-1 "_s, u"s2.1-pro"_s);
    ASSERT_TRUE(first.isBytes()) << first.errorText().toStdString();
    EXPECT_EQ(first.byteValue(), kClip);

    // Must be an ASSERT, since first() on an empty list is not allowed.
    ASSERT_EQ(m_server.requests().size(), 1);
    const FakeHttpServer::Request& request = m_server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/v1/tts");
    EXPECT_EQ(request.header("authorization"), "Bearer clave-secreta");
    EXPECT_EQ(request.header("model"), "s2.1-pro");
    EXPECT_EQ(request.header("content-type"), "application/json");
    // Collects the three names in the order they arrived, skipping headers the network layer adds
    // itself. The comparison therefore also fails if one of them is sent twice.
    QList<QByteArray> ours;
    for (const auto& [name, value] : request.headers)
        if (name == "authorization" || name == "model" || name == "content-type")
            ours.append(name);
    EXPECT_EQ(ours, (QList<QByteArray>{"authorization", "model", "content-type"}));
    // The body carries the trimmed "voz-1", although the cache file below is named after " voz-1
    // ".
    EXPECT_EQ(request.body,
              QByteArray(R"({"format":"mp3","latency":"normal","reference_id":"voz-1",)"
                         R"("text":"¡Hola, Entrenador!"})"));

    QFile file(cacheFile(u"¡Hola, Entrenador!"_s, u" voz-1 "_s, u"s2.1-pro"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kClip);
    EXPECT_EQ(QDir(m_dir.filePath(u"cache/tts"_s)).entryList(QDir::Files).size(), 1)
        << "no temporary left";

    // With the key gone, only the disk can answer, so the cache has to be looked up before the key
    // is checked.
    ASSERT_EQ(call(u"delete_fish_key"_s).jsonValue(), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(tts(u"¡Hola, Entrenador!"_s, u" voz-1 "_s, u"s2.1-pro"_s).byteValue(), kClip);
    EXPECT_EQ(m_server.requests().size(), 1);
    // Another spelling of the voice is another file: without a key that is a request refused.
    EXPECT_EQ(tts(u"¡Hola, Entrenador!"_s, u"voz-1"_s, u"s2.1-pro"_s).errorText(), u"no_key"_s);
    EXPECT_EQ(m_server.requests().size(), 1);
}

TEST_F(SpeechCommandsTest, CachedFileOfAnyLengthIsServedAsItIs) {
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath(u"cache/tts"_s)));
    // No key is set in this test, so a cache miss would show as no_key. A file of zero bytes still
    // counts as a hit and comes back as empty bytes, not as an error.
    QFile empty(cacheFile(u"abc"_s));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_TRUE(QFileInfo(cacheFile(u"abc"_s)).fileName() == u"88dba48076e4c0f7.mp3"_s);
    const CommandResult result = tts(u"abc"_s);
    EXPECT_TRUE(result.isBytes());
    EXPECT_EQ(result.byteValue(), QByteArray());
    EXPECT_TRUE(m_server.requests().isEmpty());
}

TEST_F(SpeechCommandsTest, FailuresGiveTheirCodesAndLeaveNoFile) {
    setKey(u"k"_s);
    // The last two answers have status 200 and still fail: a good status is not enough, and
    // nothing of a 9 MiB body may stay on disk.
    const struct {
        FakeHttpServer::Response response;
        const char* error;  // what the error text begins with
    } cases[] = {
        {{401, {}, "Invalid api key"}, "fish_401: Invalid api key"},
        {{402, {}, "No credit"}, "fish_402: No credit"},
        {{503, {}, ""}, "fish_503: "},
        {{302, {{"Location", "http://127.0.0.1:1/steal"}}, "moved"}, "fish_302: moved"},
        {{200, {}, QByteArray(9 * 1024 * 1024, 'x')}, "network: "},
        {{200, {}, {}, true}, "network: "},
    };
    for (const auto& c : cases) {
        m_server.setHandler([&c](const FakeHttpServer::Request&) { return c.response; });
        // Requests add up over the loop, so each turn compares with its own start. The phrase is
        // the same every time, so a failure that got cached would also show in the next turn as a
        // missing request.
        const qsizetype before = m_server.requests().size();
        const CommandResult result = tts(u"frase"_s);
        EXPECT_TRUE(result.isError()) << c.error;
        EXPECT_TRUE(result.errorText().startsWith(QString::fromUtf8(c.error)))
            << c.error << " → " << result.errorText().left(80).toStdString();
        EXPECT_EQ(m_server.requests().size(), before + 1) << "one request, no redirect followed";
        EXPECT_FALSE(QFile::exists(cacheFile(u"frase"_s))) << c.error;
    }
}

TEST_F(SpeechCommandsTest, EmptyAnswerPlaysButIsNotCached) {
    setKey(u"k"_s);
    m_server.setHandler([](const FakeHttpServer::Request&) { return FakeHttpServer::Response{}; });
    const CommandResult result = tts(u"vacío"_s);
    ASSERT_TRUE(result.isBytes()) << result.errorText().toStdString();
    // An empty file would count as a hit, as the test of cached files shows, and the phrase would
    // stay silent without the service being asked again.
    EXPECT_FALSE(QFile::exists(cacheFile(u"vacío"_s)));
}

TEST_F(SpeechCommandsTest, MissingKeyOrBadModelNeverReachTheService) {
    EXPECT_EQ(tts(u"frase"_s).errorText(), u"no_key"_s);
    // With a key in place, the error below can only come from the model, not from no_key.
    setKey(u"k"_s);
    EXPECT_TRUE(
        tts(u"frase"_s, {}, u"s1\r\nX-Injected: yes"_s).errorText().startsWith(u"network: "_s));
    EXPECT_TRUE(m_server.requests().isEmpty());
}

// The voice service answering without end, as fast as the loopback takes it.
class EndlessVoiceTest : public SpeechCommandsTest {
protected:
    QUrl serviceUrl() const override { return m_endless.url(); }

    // Chunked framing announces no total length, so the limit can only be applied while the bytes
    // are arriving.
    EndlessHttpServer m_endless{EndlessHttpServer::Framing::Chunked};
};

TEST_F(EndlessVoiceTest, AnEndlessClipEndsAtItsLimitWithoutPilingUpAndIsNotKept) {
    setKey(u"k"_s);
    // If the peak cannot be restarted, it may still hold a high mark from earlier work, so the
    // memory check is skipped and the other expectations still run. The key is stored first to
    // keep that work out of the measurement.
    const bool measured = restartResidentPeak();
    const qint64 level = peakResidentBytes();
    EXPECT_EQ(tts(u"frase"_s).errorText(), u"network: la respuesta es demasiado grande"_s);
    if (measured) {
        // Compares peaks, not current use, so a large buffer already freed by the time the error
        // arrives still counts. Growth has to stay under 16 MiB however much the server sends.
        EXPECT_LT(peakResidentBytes() - level, 16 * 1024 * 1024);
    }
    EXPECT_FALSE(QFile::exists(cacheFile(u"frase"_s)));
}

}  // namespace
