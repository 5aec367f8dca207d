#include "companion_rig.h"
#include "settings/settings_notice_texts.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace Qt::StringLiterals;

// What the whole companion tells about its settings file: found damaged at a start, or refusing
// the user's changes.

namespace {

// Read-only for everyone, root included: the immutable attribute.
bool setImmutable(const QString& path, bool on) {
    return QProcess::execute(u"chattr"_s, {on ? u"+i"_s : u"-i"_s, path}) == 0;
}

class SettingsNoticesTest : public CompanionRig {
protected:
    ~SettingsNoticesTest() override {
        if (m_immutable)
            setImmutable(settingsPath(), false);
    }

    QString settingsPath() const { return m_dir.filePath(u"settings.json"_s); }

    void writeSettingsFile(const QByteArray& bytes) const {
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Past the greeting's time, to what was queued after it.
    void pastTheGreeting() {
        m_clock.advance(ShellState::kBubbleCloseMs + ShellState::kNextQueuedMs);
    }

    bool m_immutable = false;
};

TEST_F(SettingsNoticesTest, ADamagedFileIsToldOnceAfterTheGreeting) {
    writeSettingsFile("{\"species\": \"\\\"umb");
    start();
    const QString greeting = bubbleText();
    EXPECT_NE(greeting, kSettingsDamagedText.toString());
    pastTheGreeting();
    EXPECT_EQ(bubbleText(), kSettingsDamagedText.toString());
    EXPECT_TRUE(m_voice.spoken.contains(kSettingsDamagedText.toString())) << "and said aloud";

    m_shown.clear();
    start();
    pastTheGreeting();
    m_clock.advance(ShellState::kBubbleCloseMs + ShellState::kNextQueuedMs);
    EXPECT_FALSE(m_shown.contains(kSettingsDamagedText.toString())) << "not at the next start";
    EXPECT_FALSE(m_shown.contains(kSettingsTroubleText.toString()));
}

// Changes that cannot be saved are told once, after the greeting when the start finds it so;
// once one can be saved again that is told too, and it is there after a restart.
TEST_F(SettingsNoticesTest, ChangesThatCannotBeSavedAreTold) {
    const struct {
        const char* what;
        std::function<void()> prepare;
        std::function<void()> mend;
    } cases[] = {
        {"a store filled by this program's own keys",
         [this] {
             writeSettingsFile(
                 QJsonDocument(
                     QJsonObject{{u"userName"_s, QString(SettingsStore::kDefaultRoom, u'a')}})
                     .toJson());
         },
         [this] { ASSERT_TRUE(settings().writeSetting(SettingKeys::userName, u"Ana"_s)); }},
        {"a file that cannot be replaced",
         [this] {
             writeSettingsFile("{}");
             ASSERT_TRUE(setImmutable(settingsPath(), true));
             m_immutable = true;
         },
         [this] {
             ASSERT_TRUE(setImmutable(settingsPath(), false));
             m_immutable = false;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_core.reset();
        QFile::remove(settingsPath());
        m_shown.clear();
        c.prepare();

        start();
        pastTheGreeting();
        EXPECT_EQ(bubbleText(), kSettingsTroubleText.toString()) << "a start writes settings";
        core().setMascotSize(150);
        m_clock.advance(ShellState::kBubbleCloseMs + ShellState::kNextQueuedMs);
        EXPECT_EQ(m_shown.count(kSettingsTroubleText.toString()), 1) << "told once";

        c.mend();
        core().setMascotSize(160);
        EXPECT_EQ(bubbleText(), kSettingsBackText.toString());
        start();
        EXPECT_EQ(core().mascotSize(), 160);
    }
}

}  // namespace
