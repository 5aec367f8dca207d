// The "Voz (Fish Audio)" section against a real command bridge whose key commands and clip
// service are small stand-ins: the key's two states, the statuses, the buttons held while one
// runs, and the whole voice record stored on every change.

#include "shell/settings/voice_section.h"
#include "command_bridge.h"
#include "companion/clip_player.h"
#include "companion/system_voice.h"
#include "find_by_name.h"
#include "host_client.h"
#include "settings/settings_store.h"
#include "wait_until.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Finds a control by its accessible name, so the tests depend on the same names a screen reader is
// given. Buttons are the default type; any other widget has to be named at the call.
template <typename W = QPushButton>
W* named(const VoiceSection& section, const QString& name) {
    return findByAccessibleName<W>(&section, name);
}

// Keeps the words instead of speaking them, so a test can tell whether the fallback to the
// system's voice ran, and how often.
class SilentVoice final : public SystemVoice {
public:
    void say(const QString& words, double) override { said.append(words); }
    void stop() override {}
    QStringList said;
};

// Reports a successful start before play() returns. The status that follows a clip can therefore
// be checked right after answer(), with no waiting.
class StartingPlayer final : public ClipPlayer {
public:
    void play(const QByteArray&, double, Started started) override { started(Nothing{}); }
    void stop() override {}
};

// The order of the members matters: the settings need the directory, the host needs the bridge,
// and the voice output needs the settings, the host, the system voice and the player. Sections are
// locals of the tests, so they go before what they refer to. The command handlers read the
// fixture's fields when called, not when registered, so a test changes an answer by setting a
// field.
class VoiceSectionTest : public ::testing::Test {
protected:
    VoiceSectionTest() {
        const Argument<QString> key{u"key"_s};
        m_bridge.addCommand(u"has_fish_key"_s, {}, [this](const CommandArguments&) {
            return CommandResult::value(m_key.has_value());
        });
        // The trimming is done here, so a saved "sk-123" does not show that the section trims. A
        // blank key that got this far would leave an empty string in m_key, not nullopt; that
        // difference is what the blank field check relies on.
        m_bridge.addCommand(u"set_fish_key"_s, {key}, [this, key](const CommandArguments& a) {
            m_key = a.value(key).trimmed();
            return CommandResult::value();
        });
        m_bridge.addCommand(u"has_system_voice"_s, {}, [this](const CommandArguments&) {
            return CommandResult::value(m_systemVoice);
        });
        m_bridge.addCommand(u"delete_fish_key"_s, {}, [this](const CommandArguments&) {
            m_key.reset();
            return CommandResult::value();
        });
        const Argument<QString> text{u"text"_s};
        // The reply is kept instead of called, which leaves the request running until answer().
        // That gives the tests a moment to look at the held buttons and the status. Answering
        // shortens m_replies, while m_asked and m_models keep growing.
        m_bridge.addAsyncCommand(
            u"fish_tts"_s, {text, Argument<QString>{u"voiceId"_s}, Argument<QString>{u"model"_s}},
            [this, text](const CommandArguments& a, CommandReply reply) {
                m_asked.append(a.value(text));
                m_models.append(a.value(Argument<QString>{u"model"_s}));
                m_replies.append(std::move(reply));
            });
    }

    std::unique_ptr<VoiceSection> open() {
        // Children of a window that was never shown report isVisible() as false, so without show()
        // the checks on the key's two states would mean nothing.
        auto section = std::make_unique<VoiceSection>(m_host, m_settings, m_voice);
        section->show();
        return section;
    }
    // Answers the oldest waiting clip request.
    void answer(const CommandResult& result) {
        // A fatal assertion leaves only this function; the test that called it goes on.
        ASSERT_FALSE(m_replies.isEmpty());
        // The reply leaves the list before it runs, so a request that it sets off in turn is
        // appended behind those still waiting.
        m_replies.takeFirst()(result);
    }
    // A stored value that is not an object reads as an empty one, so a wait on the record just
    // goes on.
    QJsonObject stored() { return m_settings.readSetting(SettingKeys::voice).toObject(); }

    QTemporaryDir m_dir;
    SettingsStore m_settings{m_dir.filePath(u"settings.json"_s)};
    CommandBridge m_bridge;
    HostClient m_host{m_bridge};
    SilentVoice m_system;
    StartingPlayer m_player;
    // Speech goes through the same host and bridge as the section, which is how the clips it asks
    // for end up in m_asked.
    VoiceOutput m_voice{m_settings, std::bind_front(&HostClient::fishTts, &m_host), m_system,
                        &m_player};
    std::optional<QString> m_key;
    bool m_systemVoice = true;
    QStringList m_asked;
    QStringList m_models;
    QList<CommandReply> m_replies;
};

TEST_F(VoiceSectionTest, KeyIsSavedFromTheFieldAndDeletedWithBorrar) {
    auto section = open();
    EXPECT_TRUE(named<QLineEdit>(*section, u"API key de Fish Audio"_s)->isVisible());
    EXPECT_FALSE(named(*section, u"Borrar la API key"_s)->isVisible());
    EXPECT_EQ(named<QLineEdit>(*section, u"API key de Fish Audio"_s)->echoMode(),
              QLineEdit::Password);
    EXPECT_EQ(named<QLineEdit>(*section, u"API key de Fish Audio"_s)->placeholderText(),
              u"Pega tu API key"_s);
    EXPECT_TRUE(section->status().isEmpty());
    EXPECT_FALSE(named(*section, u"Generar todas las frases"_s)->isEnabled())
        << "no key, nothing to generate with";

    named<QLineEdit>(*section, u"API key de Fish Audio"_s)->setText(u"   "_s);
    named(*section, u"Guardar"_s)->click();
    EXPECT_EQ(m_key, std::nullopt) << "a blank field sends nothing";

    named<QLineEdit>(*section, u"API key de Fish Audio"_s)->setText(u" sk-123 "_s);
    // Return in the field has to save just as the "Guardar" button does.
    QTest::keyClick(named<QLineEdit>(*section, u"API key de Fish Audio"_s), Qt::Key_Return);
    EXPECT_EQ(m_key, u"sk-123"_s);
    // The typed key must not stay behind in the field, which is hidden from here on.
    EXPECT_TRUE(named<QLineEdit>(*section, u"API key de Fish Audio"_s)->text().isEmpty());
    EXPECT_TRUE(named(*section, u"Borrar la API key"_s)->isVisible());
    EXPECT_FALSE(named<QLineEdit>(*section, u"API key de Fish Audio"_s)->isVisible());
    EXPECT_EQ(section->status(), u"Clave guardada en el Administrador de credenciales."_s);
    EXPECT_TRUE(named(*section, u"Generar todas las frases"_s)->isEnabled());

    named(*section, u"Borrar la API key"_s)->click();
    EXPECT_EQ(m_key, std::nullopt);
    EXPECT_TRUE(named<QLineEdit>(*section, u"API key de Fish Audio"_s)->isVisible());
    EXPECT_EQ(section->status(), u"Clave borrada."_s);

    // Set behind the back of the open section, so only a section that asks for the key as it opens
    // can show it.
    m_key = u"k"_s;
    auto reopened = open();
    EXPECT_TRUE(named(*reopened, u"Borrar la API key"_s)->isVisible())
        << "a stored key shows when the section opens";
}

// The system's voice speaks when the cloud voice cannot; a system without a Spanish one is said
// once, under the section, and nothing else changes.
TEST_F(VoiceSectionTest, ASystemWithoutASpanishVoiceIsSaidInAMutedLine) {
    auto section = open();
    EXPECT_TRUE(section->systemVoiceNote().isEmpty());

    // The first section opened while a voice was installed; the second has to ask again to notice
    // the change.
    m_systemVoice = false;
    auto without = open();
    EXPECT_EQ(without->systemVoiceNote(), u"No hay ninguna voz española instalada en Windows."_s);
    EXPECT_TRUE(without->status().isEmpty());
    // There is no key here either, and the button can still be pressed.
    EXPECT_TRUE(named(*without, u"Probar voz"_s)->isEnabled());
}

TEST_F(VoiceSectionTest, EveryChangeStoresTheWholeRecordTheVoiceIdOnceTheTypingPauses) {
    auto section = open();
    EXPECT_EQ(named<QComboBox>(*section, u"Modelo"_s)->count(), 4);
    EXPECT_EQ(named<QComboBox>(*section, u"Modelo"_s)->currentText(),
              u"S2.1 Pro (mejor calidad)"_s);
    // The slider counts in steps of 0.05: 16 stands for the volume 0.8, and the 5 set further down
    // for 0.25.
    EXPECT_EQ(named<QSlider>(*section, u"Volumen"_s)->value(), 16);

    // Storing waits for a pause in the typing, hence the wait below. The spaces around the id are
    // dropped, and the three values nobody touched are written along with it.
    named<QLineEdit>(*section, u"ID de voz"_s)->setText(u"  voz-7 "_s);
    EXPECT_TRUE(waitUntil([&] {
        return stored() == QJsonObject{{u"enabled"_s, true},
                                       {u"voiceId"_s, u"voz-7"_s},
                                       {u"model"_s, u"s2.1-pro"_s},
                                       {u"volume"_s, 0.8}};
    })) << QJsonDocument(stored()).toJson().toStdString();
    named<QComboBox>(*section, u"Modelo"_s)
        ->setCurrentIndex(named<QComboBox>(*section, u"Modelo"_s)->findText(u"S1"_s));
    // Unlike the voice id, the model, the volume and the checkbox are checked with no wait, so
    // each has to be stored at once.
    named<QSlider>(*section, u"Volumen"_s)->setValue(5);
    named<QCheckBox>(*section, u"Hablar en voz alta"_s)->click();
    // The extra parentheses keep the macro from taking the commas between the braces as separators
    // of its own arguments.
    EXPECT_EQ(stored(), (QJsonObject{{u"enabled"_s, false},
                                     {u"voiceId"_s, u"voz-7"_s},
                                     {u"model"_s, u"s1"_s},
                                     {u"volume"_s, 0.25}}));
}

TEST_F(VoiceSectionTest, AStoredModelThatIsNotOfferedShowsAndIsSentAsTheDefault) {
    // One id that is not in the list, and one that is empty.
    for (const QString& model : {u"s9-ultra"_s, QString()}) {
        // Written before open(), because the section takes its first values from the settings. The
        // record holds the model alone, so the other values are missing too.
        m_settings.writeSetting(SettingKeys::voice, QJsonObject{{u"model"_s, model}});
        auto section = open();
        EXPECT_EQ(named<QComboBox>(*section, u"Modelo"_s)->currentText(),
                  u"S2.1 Pro (mejor calidad)"_s);
        // The fixture outlives each round's section, so the models of the round before would still
        // be in the list.
        m_models.clear();
        named(*section, u"Probar voz"_s)->click();
        EXPECT_EQ(m_models, QStringList{u"s2.1-pro"_s}) << model.toStdString();
        // Leaves no request waiting for the next round, and ends this one while its section still
        // exists.
        answer(CommandResult::bytes("mp3"));
    }
}

TEST_F(VoiceSectionTest, TryingTheVoiceSpeaksEvenWhenSpeechIsOffAndSaysHowItWent) {
    m_settings.writeSetting(SettingKeys::voice, QJsonObject{{u"enabled"_s, false}});
    m_key = u"k"_s;
    auto section = open();
    named(*section, u"Probar voz"_s)->click();
    EXPECT_EQ(section->status(), u"Generando…"_s);
    EXPECT_FALSE(named(*section, u"Probar voz"_s)->isEnabled());
    EXPECT_FALSE(named(*section, u"Generar todas las frases"_s)->isEnabled());
    EXPECT_EQ(m_asked, QStringList{u"¡Hola, Entrenador!"_s});
    answer(CommandResult::bytes("mp3"));
    EXPECT_EQ(section->status(), u"Voz de Fish Audio ✓"_s);
    EXPECT_TRUE(named(*section, u"Probar voz"_s)->isEnabled());

    // The same phrase has to send a request of its own again; with none waiting, answer() would
    // fail.
    named(*section, u"Probar voz"_s)->click();
    answer(CommandResult::error(u"fish_402: no credit"_s));
    EXPECT_EQ(section->status(),
              u"Sin créditos en Fish Audio (o el modelo no está en tu plan). Se usó la voz de "
              u"Windows."_s);
    // A single entry: the system's voice spoke for the failed try and kept quiet for the one that
    // had its clip.
    EXPECT_EQ(m_system.said, QStringList{u"¡Hola, Entrenador!"_s});
}

// Disabling the pressed button hands the keyboard focus to the next control; it comes back when
// the run is over, unless the person moved it meanwhile.
TEST_F(VoiceSectionTest, KeyboardFocusComesBackToThePressedButtonAfterTheRun) {
    m_key = u"k"_s;
    auto section = open();
    // Qt gives a widget the keyboard focus only while its window is active, so the rounds wait for
    // that.
    QApplication::setActiveWindow(section.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(section.get()));
    // The second round presses the same button, so it also needs the first to have enabled it
    // again.
    for (const bool personMovesIt : {false, true}) {
        named(*section, u"Probar voz"_s)->setFocus();
        QTest::keyClick(named(*section, u"Probar voz"_s), Qt::Key_Space);
        ASSERT_FALSE(named(*section, u"Probar voz"_s)->isEnabled());
        EXPECT_NE(section->focusWidget(), named(*section, u"Probar voz"_s));
        // Happens while the request is still waiting; the end of the run must then leave the focus
        // where it is.
        if (personMovesIt)
            named<QLineEdit>(*section, u"ID de voz"_s)->setFocus();
        answer(CommandResult::bytes("mp3"));
        // The two branches point to unrelated widget types, so one is cast to the common base to
        // give the expression a type.
        EXPECT_EQ(section->focusWidget(),
                  personMovesIt ? static_cast<QWidget*>(named<QLineEdit>(*section, u"ID de voz"_s))
                                : named(*section, u"Probar voz"_s))
            << personMovesIt;
    }
}

// The phrases are asked for one at a time, each request sent once the one before is answered. That
// is why the loop can answer again straight away.
TEST_F(VoiceSectionTest, GeneratingAllPhrasesCountsThemAndStopsAtTheFirstFailure) {
    m_key = u"k"_s;
    auto section = open();
    named(*section, u"Generar todas las frases"_s)->click();
    EXPECT_FALSE(named(*section, u"Probar voz"_s)->isEnabled());
    for (int i = 1; i <= 13; ++i) {
        answer(CommandResult::bytes("mp3"));
        // After the thirteenth answer the closing message has already replaced the count, so 13/13
        // is not looked for.
        if (i < 13) {
            EXPECT_EQ(section->status(), u"Generando frases %1/13…"_s.arg(i));
        }
    }
    EXPECT_EQ(m_asked.size(), 13);
    EXPECT_EQ(m_asked.last(), u"¡Evolucioné! Ahora soy más fuerte."_s);
    EXPECT_EQ(section->status(), u"Todas las frases quedaron en caché ✓"_s);
    EXPECT_TRUE(named(*section, u"Generar todas las frases"_s)->isEnabled());

    named(*section, u"Generar todas las frases"_s)->click();
    answer(CommandResult::bytes("mp3"));
    answer(CommandResult::error(u"network: sin conexión"_s));
    EXPECT_EQ(section->status(), u"Sin conexión con Fish Audio."_s);
    // 13 from the first run and 2 from this one. Had the second run sent everything at once, 11
    // replies would still be waiting.
    EXPECT_EQ(m_asked.size(), 15);
    EXPECT_TRUE(m_replies.isEmpty());
    EXPECT_TRUE(named(*section, u"Probar voz"_s)->isEnabled());
}

}  // namespace
