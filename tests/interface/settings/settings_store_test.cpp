/*
 * Runs SettingsStore against a real settings.json in a temporary folder. A test either writes
 * through the store and opens a second one on the same path to see what reached the disk, or
 * plants raw bytes before the store is constructed and checks what it makes of them. The fixture's
 * helpers touch the file behind the store's back and list the copies the store has put aside, told
 * apart by the reason in their names. Refusals are followed through the return value of
 * writeSetting and through the signals for trouble beginning and ending.
 */
#include "settings/settings_store.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test has a fixture and so a folder of its own, which QTemporaryDir removes with whatever
// the store left in it.
class SettingsStoreTest : public ::testing::Test {
protected:
    // Nothing exists at this path until writeFile or a successful write of a store creates it.
    QString path() const { return m_dir.filePath(QStringLiteral("settings.json")); }

    // Replaces the whole file. The bytes are flushed when the local QFile closes on return, so a
    // store constructed after the call finds them complete. A failed ASSERT_TRUE leaves only this
    // helper; the test's body goes on, marked as failed.
    void writeFile(const QByteArray& bytes) const {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A file that cannot be opened reads as empty, just like an empty one, so where emptiness is a
    // valid expectation the file's existence has to be checked separately.
    QByteArray readFile(const QString& filePath) const {
        QFile file(filePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList damagedFiles() const { return filesAside(QStringLiteral("damaged")); }
    // The part after the dash is matched by a wildcard: "damaged" looks for
    // settings.json.damaged-*. The result holds bare names, which callers join with the folder
    // again.
    QStringList filesAside(const QString& why) const {
        return QDir(m_dir.path())
            .entryList({QStringLiteral("settings.json.%1-*").arg(why)}, QDir::Files);
    }

    QTemporaryDir m_dir;
};

TEST_F(SettingsStoreTest, EmptyStoreYieldsTheTableDefaults) {
    const SettingsStore store(path());
    // A default that is an object is compared whole, so a member added to or missing from it fails
    // the test.
    const QJsonObject voice{{QStringLiteral("enabled"), true},
                            {QStringLiteral("voiceId"), QString()},
                            {QStringLiteral("model"), QStringLiteral("s2.1-pro")},
                            {QStringLiteral("volume"), 0.8}};
    // Null, an empty object and an empty text are different JSON values and are not
    // interchangeable in this table.
    const std::pair<SettingKey, QJsonValue> cases[] = {
        {SettingKeys::windowAnchor, QJsonValue::Null},
        {SettingKeys::customAvatar, QJsonValue::Null},
        {SettingKeys::baseNames, QJsonObject()},
        {SettingKeys::species, QStringLiteral("fantel")},
        {SettingKeys::alwaysOnTop, true},
        {SettingKeys::mascotSize, 100},
        {SettingKeys::autostartInitialized, false},
        {SettingKeys::hideOnFullscreen, true},
        {SettingKeys::keepAwake, true},
        {SettingKeys::xpLedger, QJsonValue::Null},
        {SettingKeys::focus, QJsonValue::Null},
        {SettingKeys::tasksNoticeDay, QString()},
        {SettingKeys::lastTag, QStringLiteral("trabajo")},
        {SettingKeys::messages, QJsonObject()},
        {SettingKeys::userName, QString()},
        {SettingKeys::voice, voice},
    };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(store.readSetting(key), expected) << key.name.toString().toStdString();
    EXPECT_FALSE(QFile::exists(path())) << "reading alone creates no file";
}

// Keys with a check read a stored value of no use as their default, and a size out of range
// as the nearest one allowed; the stored text itself is left alone.
TEST_F(SettingsStoreTest, CheckedKeysReadOnlyUsableValues) {
    SettingsStore store(path());
    // One store serves the whole table, each row overwriting what the key held before. A size of
    // 500 reads as 200 and 10 as 50, while a text is no size at all and reads as the default 100.
    const struct {
        const SettingKey& key;
        QJsonValue stored;
        QJsonValue read;
    } cases[] = {
        {SettingKeys::species, QStringLiteral("nocten"), QStringLiteral("nocten")},
        {SettingKeys::species, QStringLiteral("dragón"), QStringLiteral("fantel")},
        {SettingKeys::species, 3, QStringLiteral("fantel")},
        {SettingKeys::mascotSize, 150, 150},
        {SettingKeys::mascotSize, 500, 200},
        {SettingKeys::mascotSize, 10, 50},
        {SettingKeys::mascotSize, QStringLiteral("grande"), 100},
    };
    for (const auto& c : cases) {
        // The write has to succeed even for a useless value, because the check belongs to reading.
        ASSERT_TRUE(store.writeSetting(c.key, c.stored));
        EXPECT_EQ(store.readSetting(c.key), c.read) << c.key.name.toString().toStdString();
    }
}

TEST_F(SettingsStoreTest, ValuesOfEveryJsonTypeSurviveARestart) {
    const QJsonObject anchor{{QStringLiteral("x"), 960}, {QStringLiteral("y"), 1040}};
    const QJsonObject messages{
        {QStringLiteral("water"), QJsonArray{QStringLiteral("¡Agua! 💧"), QStringLiteral("b")}}};
    // The user name carries outer spaces, quotes, a backslash and a newline, so both trimming and
    // a mistake in escaping would show.
    const std::pair<SettingKey, QJsonValue> cases[] = {
        {SettingKeys::species, QStringLiteral("umbrel")},
        {SettingKeys::mascotSize, 150},
        {SettingKeys::alwaysOnTop, false},
        {SettingKeys::windowAnchor, anchor},
        {SettingKeys::messages, messages},
        {SettingKeys::customAvatar, QJsonValue::Null},
        {SettingKeys::userName, QStringLiteral("  Ana \"la\" de\\ \n")},
    };
    {
        // The writing store is gone before the next one opens, which leaves the file as the only
        // way for the values to get across.
        SettingsStore store(path());
        for (const auto& [key, value] : cases)
            ASSERT_TRUE(store.writeSetting(key, value));
    }
    const SettingsStore reopened(path());
    for (const auto& [key, value] : cases)
        EXPECT_EQ(reopened.readSetting(key), value) << key.name.toString().toStdString();

    // Each value is kept as its own JSON text under its key.
    const QJsonObject file = QJsonDocument::fromJson(readFile(path())).object();
    // The number 150 is therefore a JSON string here, and a text has its own quotes inside those
    // of the file. A stored null is the text "null", which differs from a key that is absent.
    EXPECT_EQ(file.value(u"mascotSize"), QStringLiteral("150"));
    EXPECT_EQ(file.value(u"species"), QStringLiteral("\"umbrel\""));
    EXPECT_EQ(file.value(u"customAvatar"), QStringLiteral("null"));
}

TEST_F(SettingsStoreTest, AValueThatDoesNotParseYieldsItsDefaultAndSparesTheRest) {
    // The file as a whole is valid JSON; only single values are bad. "{broken" is cut short, an
    // empty text holds no JSON value, and "1, 2" goes on after its first value.
    writeFile(R"({"species": "\"umbrel\"", "mascotSize": "{broken", "lastTag": "",
                  "focus": "1, 2", "keepAwake": false})");
    SettingsStore store(path());
    EXPECT_EQ(store.readSetting(SettingKeys::species), QStringLiteral("umbrel"));
    EXPECT_EQ(store.readSetting(SettingKeys::mascotSize), 100);
    EXPECT_EQ(store.readSetting(SettingKeys::lastTag), QStringLiteral("trabajo"));
    EXPECT_EQ(store.readSetting(SettingKeys::focus), QJsonValue::Null);
    // A value written as plain JSON instead of as its text is still understood.
    EXPECT_EQ(store.readSetting(SettingKeys::keepAwake), false);
    // Bad values alone do not make the file a damaged one, so it stays in its place.
    EXPECT_TRUE(damagedFiles().isEmpty());

    // Another write keeps the other keys as they were.
    ASSERT_TRUE(store.writeSetting(SettingKeys::alwaysOnTop, false));
    const SettingsStore reopened(path());
    EXPECT_EQ(reopened.readSetting(SettingKeys::species), QStringLiteral("umbrel"));
    EXPECT_EQ(reopened.readSetting(SettingKeys::keepAwake), false);
    EXPECT_EQ(reopened.readSetting(SettingKeys::alwaysOnTop), false);
}

TEST_F(SettingsStoreTest, ADamagedFileIsMovedAsideAndNeverOverwritten) {
    // An empty file, plain text, a file cut off inside a string, and two pieces of well-formed
    // JSON whose outermost value is not an object.
    const QByteArray damaged[] = {
        "",
        "not json {",
        R"({"species": "\"umb)",
        R"(["species", "\"umbrel\""])",
        "\"just a string\"",
    };
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.toStdString());
        // Copies from the previous round would spoil the count of exactly one below.
        for (const QString& name : damagedFiles())
            QFile::remove(m_dir.filePath(name));
        writeFile(bytes);

        SettingsStore store(path());
        EXPECT_TRUE(store.startedOverDamagedFile());
        EXPECT_EQ(store.readSetting(SettingKeys::species), QStringLiteral("fantel"));
        const QStringList aside = damagedFiles();
        ASSERT_EQ(aside.size(), 1);
        // The file was moved, not copied: its old place is empty until the next write.
        EXPECT_FALSE(QFile::exists(path()));

        ASSERT_TRUE(store.writeSetting(SettingKeys::species, QStringLiteral("vortel")));
        // Compared after the write, to show that saving new settings leaves the copy as it was,
        // byte for byte.
        EXPECT_EQ(readFile(m_dir.filePath(aside.first())), bytes);
        const SettingsStore reopened(path());
        EXPECT_EQ(reopened.readSetting(SettingKeys::species), QStringLiteral("vortel"));
        EXPECT_FALSE(reopened.startedOverDamagedFile()) << "only the start that found it";
        QFile::remove(path());
    }
}

TEST_F(SettingsStoreTest, AWriteBeyondTheRoomIsRefusedAndThePreviousValueStays) {
    // Room is counted in UTF-16 code units of keys and value texts.
    constexpr qsizetype room = 30;
    SettingsStore store(path(), room);
    // Value texts count with their quotes, so fantel takes 8 units. Both entries together take 28
    // of the 30.
    ASSERT_TRUE(store.writeSetting(SettingKeys::species, QStringLiteral("fantel")));  // 7 + 8
    ASSERT_TRUE(store.writeSetting(SettingKeys::userName, QStringLiteral("abc")));    // 8 + 5

    // Replacing a value counts only the new text: 15 + 8 + 7 fills the room exactly, and "é" is
    // one code unit (two bytes in the file).
    EXPECT_TRUE(store.writeSetting(SettingKeys::userName, QStringLiteral("ééééé")));
    // The text with its quotes is 8 units, one more than before: 15 + 8 + 8 = 31.
    EXPECT_FALSE(store.writeSetting(SettingKeys::userName, QStringLiteral("abcdef")));
    // A new key costs its name as well: 7 + 3 on top of a room that is already full.
    EXPECT_FALSE(store.writeSetting(SettingKeys::lastTag, QStringLiteral("x")));
    EXPECT_EQ(store.readSetting(SettingKeys::userName), QStringLiteral("ééééé"));
    EXPECT_EQ(store.readSetting(SettingKeys::lastTag), QStringLiteral("trabajo"));

    // What is already in the file counts after a restart too.
    SettingsStore reopened(path(), room);
    EXPECT_EQ(reopened.readSetting(SettingKeys::userName), QStringLiteral("ééééé"));
    EXPECT_FALSE(reopened.writeSetting(SettingKeys::lastTag, QStringLiteral("x")));
    // A shorter text for the same key fits again: 15 + 8 + 3 = 26.
    EXPECT_TRUE(reopened.writeSetting(SettingKeys::userName, QStringLiteral("a")));
}

// A file beyond the room (another program's key in it, say) keeps every key of this program and
// loses only what of the rest does not fit, largest first: later changes are kept.
TEST_F(SettingsStoreTest, AFileBeyondTheRoomDropsUnknownKeysUntilItFitsAndKeepsTheOriginalAside) {
    // The stores of this test use the default room, which this one value has to exceed.
    const QString huge(50 * 1000 * 1000, u'x');
    const QJsonObject found{
        {QStringLiteral("species"), QStringLiteral("\"umbrel\"")},
        {QStringLiteral("messages"), QStringLiteral(R"({"greet":["Hola"]})")},
        {QStringLiteral("otherProgramCache"), huge},
        {QStringLiteral("otherProgramFlag"), QStringLiteral("true")},
    };
    const QByteArray bytes = QJsonDocument(found).toJson();
    writeFile(bytes);
    {
        SettingsStore store(path());
        EXPECT_FALSE(store.startedOverDamagedFile());
        EXPECT_EQ(store.readSetting(SettingKeys::species), QStringLiteral("umbrel"));
        // The spy is attached after construction, so it counts only what the write below causes.
        QSignalSpy trouble(&store, &SettingsStore::troubleBegan);
        ASSERT_TRUE(store.writeSetting(SettingKeys::mascotSize, 150));
        EXPECT_EQ(trouble.count(), 0);
    }
    const QStringList aside = filesAside(QStringLiteral("oversized"));
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readFile(m_dir.filePath(aside.first())), bytes) << "the file as found, whole";

    const QJsonObject kept = QJsonDocument::fromJson(readFile(path())).object();
    // QJsonObject gives its keys sorted, so the expected list does not depend on the order of
    // writing.
    EXPECT_EQ(kept.keys(),
              (QStringList{QStringLiteral("mascotSize"), QStringLiteral("messages"),
                           QStringLiteral("otherProgramFlag"), QStringLiteral("species")}));
    const SettingsStore restarted(path());
    EXPECT_EQ(restarted.readSetting(SettingKeys::mascotSize), 150);
    EXPECT_EQ(restarted.readSetting(SettingKeys::messages).toObject().value(u"greet"),
              QJsonArray{QStringLiteral("Hola")});
    EXPECT_EQ(filesAside(QStringLiteral("oversized")).size(), 1) << "nothing more to move aside";
}

// What only this program's own keys fill is kept whole; what cannot be saved is then told.
TEST_F(SettingsStoreTest, RefusedWritesAreToldOnceAndTheirEndToo) {
    constexpr qsizetype room = 40;
    // Already over the room before any write: 8 for the key and 40 for its text make 48 against
    // 40.
    writeFile(QJsonDocument(QJsonObject{{QStringLiteral("userName"), QString(40, u'a')}}).toJson());
    SettingsStore store(path(), room);
    QSignalSpy began(&store, &SettingsStore::troubleBegan);
    QSignalSpy ended(&store, &SettingsStore::troubleEnded);
    EXPECT_TRUE(filesAside(QStringLiteral("oversized")).isEmpty());

    // A large value asked to leave room free is its caller's to tell.
    EXPECT_FALSE(store.writeSetting(SettingKeys::customAvatar, QStringLiteral("big"), 10));
    EXPECT_EQ(began.count(), 0);
    EXPECT_FALSE(store.isTroubled());

    // Neither this key nor the next can fit while the user name holds 48 units, so the second
    // refusal falls within the same trouble.
    EXPECT_FALSE(store.writeSetting(SettingKeys::mascotSize, 150));
    EXPECT_FALSE(store.writeSetting(SettingKeys::keepAwake, false));
    EXPECT_EQ(began.count(), 1) << "told once";
    EXPECT_TRUE(store.isTroubled());
    // Shrinking the name to 8 + 5 = 13 units makes room, and this first accepted write ends the
    // trouble.
    EXPECT_TRUE(store.writeSetting(SettingKeys::userName, QStringLiteral("Ana")));
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(store.isTroubled());
    // 13 + 10 + 3 = 26 units fit, and a success without trouble before it sends no signal.
    EXPECT_TRUE(store.writeSetting(SettingKeys::mascotSize, 150));
    EXPECT_EQ(began.count(), 1);
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(SettingsStoreTest, AWriteOfTheValueAlreadyStoredLeavesTheFileAlone) {
    SettingsStore store(path());
    ASSERT_TRUE(store.writeSetting(SettingKeys::mascotSize, 150));
    // With the file removed behind the store's back, its reappearance shows that a write took
    // place.
    ASSERT_TRUE(QFile::remove(path()));
    EXPECT_TRUE(store.writeSetting(SettingKeys::mascotSize, 150));
    EXPECT_FALSE(QFile::exists(path())) << "nothing rewritten for the same value";
    EXPECT_TRUE(store.writeSetting(SettingKeys::mascotSize, 160));
    EXPECT_TRUE(QFile::exists(path()));
    // A fresh store reads the value from the disk, not from the memory of the one that wrote it.
    EXPECT_EQ(SettingsStore(path()).readSetting(SettingKeys::mascotSize).toInt(), 160);
}

TEST_F(SettingsStoreTest, AFailedFileWriteIsReportedAndThePreviousValueStays) {
    // The store's folder cannot be created where a plain file stands.
    const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    SettingsStore store(blocker + QStringLiteral("/settings.json"));
    QSignalSpy trouble(&store, &SettingsStore::troubleBegan);
    EXPECT_FALSE(store.writeSetting(SettingKeys::mascotSize, 150));
    // The refused value is not kept in memory either: the read still gives the default.
    EXPECT_EQ(store.readSetting(SettingKeys::mascotSize), 100);
    EXPECT_EQ(trouble.count(), 1);
}

}  // namespace
