/*
 * Feeds mistyped, out-of-range and truncated JSON texts to the readers of the voice settings, the
 * message lines and the user name, and checks what they make of them. Each case builds a store
 * from a map of key to raw text, then passes that store to a reader. The expected results follow
 * one pattern: the smallest part that can be told apart is replaced by its default, and the rest
 * is kept. When a text does not parse, that part is the whole value.
 */
#include "companion/message_settings.h"
#include "companion/messages.h"
#include "companion/voice_settings.h"
#include "printers.h"
#include "settings/settings_store.h"
#include "stored_settings.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A store read from a file holding exactly `texts`: key → the stored JSON text, which need not
// parse.
class StoredValuesTest : public ::testing::Test {
protected:
    SettingsStore& storeWith(const QJsonObject& texts) { return m_stored.with(texts); }

    StoredSettings m_stored;
};

TEST_F(StoredValuesTest, VoiceFieldsOfTheWrongTypeOrValueTakeTheirDefaultsAndTheRestIsKept) {
    // A number outside the range is pulled to its nearest end, so 7 reads as 1.0 and -0.5 as 0.0,
    // whereas a volume that is not a number takes the default 0.8.
    const VoiceSettings defaults{true, QString(), QStringLiteral("s2.1-pro"), 0.8};
    const struct {
        const char* stored;
        VoiceSettings read;
    } cases[] = {
        {nullptr, defaults},
        {R"({"volume": 7})", {true, QString(), QStringLiteral("s2.1-pro"), 1.0}},
        {R"({"volume": -0.5, "enabled": false, "model": "s1"})",
         {false, QString(), QStringLiteral("s1"), 0.0}},
        {R"({"volume": "alto", "voiceId": "abc"})",
         {true, QStringLiteral("abc"), QStringLiteral("s2.1-pro"), 0.8}},
        {R"({"enabled": "no", "model": 5, "voiceId": null, "volume": [0.3]})", defaults},
        {R"({"enabled": false, "future": 1})", {false, QString(), QStringLiteral("s2.1-pro"), 0.8}},
        // A model that is not offered, or none, is never sent as it stands.
        {R"({"model": "s3-turbo", "voiceId": "v"})",
         {true, QStringLiteral("v"), QStringLiteral("s2.1-pro"), 0.8}},
        {R"({"model": "", "enabled": false})", {false, QString(), QStringLiteral("s2.1-pro"), 0.8}},
        {"3", defaults},
        {R"(["s1", 0.3])", defaults},
        {R"({"enabled": fals)", defaults},
    };
    for (const auto& c : cases) {
        // A null `stored` leaves the key out of the file altogether, which is a different case
        // from a stored text that cannot be used.
        const QJsonObject texts =
            c.stored ? QJsonObject{{QStringLiteral("voice"), QString::fromUtf8(c.stored)}}
                     : QJsonObject();
        EXPECT_EQ(readVoiceSettings(storeWith(texts)), c.read) << (c.stored ? c.stored : "none");
    }
}

// Elements that are not text are dropped and the others trimmed, so [1, " Hola ", {"a": "b"},
// ["x"], "Buenas"] leaves Hola and Buenas. If nothing usable is left, as with [42, null, false],
// the built-in line returns and `custom` is false.
TEST_F(StoredValuesTest, MessagesThatAreNotListsOfTextFallBackLineByLine) {
    // messageLines() gives the line with its placeholder still in it; pickMessage() is what puts
    // the name in.
    const QString greet = QStringLiteral("¡Hola, {usuario}!");
    const struct {
        const char* stored;
        QStringList greetLines;
        bool custom;
    } cases[] = {
        {"5", {greet}, false},
        {R"("Hola")", {greet}, false},
        {R"({"greet": "Hola"})", {greet}, false},
        {R"({"greet": [42, null, false]})", {greet}, false},
        {R"({"greet": [1, " Hola ", {"a": "b"}, ["x"], "Buenas"]})",
         {QStringLiteral("Hola"), QStringLiteral("Buenas")},
         true},
        {R"({"greet": ["Hola")", {greet}, false},
    };
    for (const auto& c : cases) {
        const MessageLines lines =
            messageLines(storeWith({{QStringLiteral("messages"), QString::fromUtf8(c.stored)}}),
                         MessageKey::greet);
        EXPECT_EQ(lines.lines, c.greetLines) << c.stored;
        EXPECT_EQ(lines.custom, c.custom) << c.stored;
    }
}

TEST_F(StoredValuesTest, UserNamesOfTheWrongTypeAreBlankAndLongOnesAreCut) {
    // Nineteen units plus an emoji of two make 21, so a cut at 20 would fall inside the surrogate
    // pair. The whole emoji goes and 19 units remain.
    const QString x19(19, u'x');
    const struct {
        QString stored;
        QString greeting;
    } cases[] = {
        {QStringLiteral("\"%1\"").arg(QString(500, u'a')),
         QStringLiteral("¡Hola, %1!").arg(QString(20, u'a'))},
        // A character of two code units is not split at the limit.
        {QStringLiteral("\"%1😀\"").arg(x19), QStringLiteral("¡Hola, %1!").arg(x19)},
        {QStringLiteral("12"), QStringLiteral("¡Hola, Entrenador!")},
        {QStringLiteral("null"), QStringLiteral("¡Hola, Entrenador!")},
        {QStringLiteral("[\"Ana\"]"), QStringLiteral("¡Hola, Entrenador!")},
        {QStringLiteral("\"   \""), QStringLiteral("¡Hola, Entrenador!")},
    };
    for (const auto& c : cases) {
        SettingsStore& store = storeWith({{QStringLiteral("userName"), c.stored}});
        EXPECT_EQ(pickMessage(store, MessageKey::greet).text, c.greeting) << c.stored.toStdString();
        // An upper bound and not an equality, because dropping a whole emoji can leave the name
        // one unit short of the limit.
        EXPECT_LE(readUserName(store).size(), kUserNameMaxLength);
    }
}

// The messages text breaks off after a complete water list, yet that list is not salvaged, because
// the text as a whole does not parse. The voice text does parse, so its bad volume leaves voiceId
// intact.
TEST_F(StoredValuesTest, ADamagedValueCostsOnlyItself) {
    SettingsStore& store = storeWith(
        {{QStringLiteral("messages"), QStringLiteral(R"({"water": ["Agua ya"], "gr)")},
         {QStringLiteral("userName"), QStringLiteral(R"("Ana")")},
         {QStringLiteral("voice"), QStringLiteral(R"({"volume": "max", "voiceId": "v1"})")}});
    // The greeting is the built-in line, as no messages could be read, filled with the name stored
    // under its own key.
    EXPECT_EQ(pickMessage(store, MessageKey::greet).text, QStringLiteral("¡Hola, Ana!"));
    EXPECT_FALSE(messageLines(store, MessageKey::water).custom);
    EXPECT_EQ(readVoiceSettings(store).voiceId, QStringLiteral("v1"));
}

}  // namespace
