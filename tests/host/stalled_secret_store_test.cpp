#include "command_bridge.h"
#include "fake_http_server.h"
#include "host_network.h"
#include "secret_calls.h"
#include "speech/speech_commands.h"
#include "wait_until.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr int kStallMs = 10'000;

// A Secret Service on a session bus of its own that answers every call 10 s late, as a store
// does while a locked keyring waits for its password.
class StalledSecretService final : public QDBusVirtualObject {
public:
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        message.setDelayedReply(true);
        QTimer::singleShot(kStallMs, this, [message, connection] {
            connection.send(message.createErrorReply(QDBusError::AccessDenied, u"locked"_s));
        });
        return true;
    }
    QString introspect(const QString&) const override { return {}; }
};

class StalledSecretStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The bus outlives this process by a moment: the store's client ends the whole process
        // when its session bus goes away.
        const QString addressFile = m_dir.filePath(u"bus-address"_s);
        QProcess launcher;
        launcher.setProgram(u"sh"_s);
        launcher.setArguments({u"-c"_s,
                               uR"(dbus-daemon --session --nofork --print-address >"$1" & bus=$!
while kill -0 "$2" 2>/dev/null; do sleep 1; done; kill $bus)"_s,
                               u"sh"_s, addressFile,
                               QString::number(QCoreApplication::applicationPid())});
        ASSERT_TRUE(launcher.startDetached());
        QString address;
        ASSERT_TRUE(waitUntil(
            [&] {
                QFile file(addressFile);
                if (file.open(QIODevice::ReadOnly))
                    address = QString::fromUtf8(file.readLine().trimmed());
                return !address.isEmpty();
            },
            10'000))
            << "dbus-daemon did not start";
        // The store is reached through the session bus named here, before anything asked it.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
        QDBusConnection connection = QDBusConnection::connectToBus(address, u"stalled"_s);
        ASSERT_TRUE(connection.registerService(u"org.freedesktop.secrets"_s));
        ASSERT_TRUE(connection.registerVirtualObject(u"/"_s, &m_service, QDBusConnection::SubPath));
        registerSpeechCommands(m_bridge, SecretCalls(m_secrets), m_network,
                               {m_server.url(), m_dir.filePath(u"cache/tts"_s)});
    }

    // The command's answer and how long it took, while the event loop is watched for stalls.
    std::pair<CommandResult, qint64> call(const QString& name, const QJsonObject& arguments = {}) {
        std::optional<CommandResult> result;
        QElapsedTimer since;
        since.start();
        m_bridge.invoke(name, arguments, [&](const CommandResult& r) { result = r; });
        const qint64 returned = since.elapsed();
        EXPECT_LT(returned, 500) << name.toStdString() << " waited on the store";
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, kStallMs * 2));
        return {result.value_or(CommandResult::error(u"no answer"_s)), since.elapsed()};
    }

    QTemporaryDir m_dir;
    StalledSecretService m_service;
    FakeHttpServer m_server;
    SecretEntries m_secrets{"chispin-stalled-store-test"};
    HostNetwork m_network{500ms};
    CommandBridge m_bridge;
};

// Every call gives up after the time-out and counts as nothing stored (or a failure to store);
// the interface's thread goes on meanwhile.
TEST_F(StalledSecretStoreTest, CallsGiveUpAfterTheTimeOutWithoutHoldingTheInterface) {
    const auto [has, hasMs] = call(u"has_fish_key"_s);
    EXPECT_EQ(has.jsonValue(), QJsonValue(false));
    EXPECT_LT(hasMs, kStallMs);

    const auto [clip, clipMs] = call(
        u"fish_tts"_s, {{u"text"_s, u"hola"_s}, {u"voiceId"_s, QString()}, {u"model"_s, u"s1"_s}});
    EXPECT_EQ(clip.errorText(), u"no_key"_s);
    EXPECT_LT(clipMs, kStallMs);
    EXPECT_TRUE(m_server.requests().isEmpty());

    const auto [stored, storedMs] = call(u"set_fish_key"_s, {{u"key"_s, u"k"_s}});
    EXPECT_TRUE(stored.isError());
    EXPECT_LT(storedMs, kStallMs);
}

}  // namespace
