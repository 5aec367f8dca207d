// The speech engine stands in for the operating system's: a static plugin that offers the voices
// a test asks for and records what it is told.
#define QT_STATICPLUGIN

#include "companion/qt_system_voice.h"
#include "printers.h"

#include <QTextToSpeech>
#include <QTextToSpeechEngine>
#include <QTextToSpeechPlugin>

#include <gtest/gtest.h>

namespace {

// Locale name → the names of its voices, in the engine's order.
using VoiceTable = QList<std::pair<QString, QStringList>>;

class FakeSpeechEngine final : public QTextToSpeechEngine {
    Q_OBJECT
public:
    explicit FakeSpeechEngine(VoiceTable voices, QObject* parent)
        : QTextToSpeechEngine(parent), m_voices(std::move(voices)) {
        // QTextToSpeech has the plugin build its engine, so a test never receives the pointer
        // directly; this static is how it reaches the engine. It tracks a single engine at a time
        // and is null when none exists, which is what the tests' ASSERT_TRUE(engine) detects.
        s_current = this;
    }
    ~FakeSpeechEngine() override { s_current = nullptr; }

    static FakeSpeechEngine* current() { return s_current; }

    QList<QLocale> availableLocales() const override {
        QList<QLocale> locales;
        for (const auto& [name, voices] : m_voices)
            locales.append(QLocale(name));
        return locales;
    }
    QList<QVoice> availableVoices() const override {
        QList<QVoice> voices;
        for (const auto& [name, names] : m_voices) {
            // Voices are listed for the current locale alone, so a caller has to set a locale
            // before it can see that locale's voices. While en_US is set, a table with Alice under
            // en_US and Lucía under es_ES lists just Alice.
            if (QLocale(name) != m_locale)
                continue;
            for (const QString& voice : names)
                voices.append(createVoice(voice, m_locale, QVoice::Female, QVoice::Adult, {}));
        }
        return voices;
    }
    void say(const QString& text) override { said.append(text); }
    void stop(QTextToSpeech::BoundaryHint) override { ++stops; }
    void pause(QTextToSpeech::BoundaryHint) override {}
    void resume() override {}
    double rate() const override { return 0; }
    bool setRate(double) override { return true; }
    double pitch() const override { return m_pitch; }
    bool setPitch(double pitch) override {
        m_pitch = pitch;
        return true;
    }
    QLocale locale() const override { return m_locale; }
    bool setLocale(const QLocale& locale) override {
        m_locale = locale;
        return true;
    }
    double volume() const override { return m_volume; }
    bool setVolume(double volume) override {
        m_volume = volume;
        return true;
    }
    QVoice voice() const override { return m_voice; }
    bool setVoice(const QVoice& voice) override {
        m_voice = voice;
        return true;
    }
    // The state stays Ready even after say(), so utterances pile up in `said` and none of them has
    // to finish before the next.
    QTextToSpeech::State state() const override { return QTextToSpeech::Ready; }
    QTextToSpeech::ErrorReason errorReason() const override {
        return QTextToSpeech::ErrorReason::NoError;
    }
    QString errorString() const override { return {}; }

    QStringList said;
    int stops = 0;

private:
    static inline FakeSpeechEngine* s_current = nullptr;

    VoiceTable m_voices;
    // The engine starts in US English whatever the table holds, so a Spanish locale found later
    // was set through setLocale().
    QLocale m_locale{QLocale::English, QLocale::UnitedStates};
    QVoice m_voice;
    double m_pitch = 0;
    double m_volume = 1;
};

// Takes the voice table from the engine parameter "voices": locale name → list of voice names.
class FakeSpeechPlugin final : public QObject, public QTextToSpeechPlugin {
    Q_OBJECT
    Q_INTERFACES(QTextToSpeechPlugin)
    Q_PLUGIN_METADATA(IID "org.qt-project.qt.speech.tts.plugin/6.0" FILE "fake_speech_engine.json")
public:
    QTextToSpeechEngine* createTextToSpeechEngine(const QVariantMap& parameters, QObject* parent,
                                                  QString*) const override {
        VoiceTable voices;
        // Without a "voices" parameter the table stays empty. Each entry must be a list of two
        // elements, since at() does not tolerate a missing one.
        for (const QVariant& entry : parameters.value(QStringLiteral("voices")).toList()) {
            const QVariantList pair = entry.toList();
            voices.append({pair.at(0).toString(), pair.at(1).toStringList()});
        }
        return new FakeSpeechEngine(std::move(voices), parent);
    }
};

// Packs the table in the shape that createTextToSpeechEngine() unpacks. The explicit QVariant
// around each pair matters: appending a bare QVariantList would add its elements one by one and
// flatten the pairs.
QVariantMap engineWith(const VoiceTable& voices) {
    QVariantList list;
    for (const auto& [locale, names] : voices)
        list.append(QVariant(QVariantList{locale, names}));
    return {{QStringLiteral("voices"), list}};
}

// The table puts es_MX before es_ES but gives it no voices, so the choice has to pass over it and
// land on Lucía, ahead of Jorge in the same locale and Paloma in a later one.
TEST(QtSystemVoice, SpeaksWithTheFirstSpanishVoiceALittleLowerAtTheGivenVolume) {
    QTextToSpeech speech(
        QStringLiteral("fake"),
        engineWith({{QStringLiteral("en_US"), {QStringLiteral("Alice")}},
                    {QStringLiteral("es_MX"), {}},
                    {QStringLiteral("es_ES"), {QStringLiteral("Lucía"), QStringLiteral("Jorge")}},
                    {QStringLiteral("es_US"), {QStringLiteral("Paloma")}}}));
    // Read after `speech` is built, because the engine comes into being with it.
    FakeSpeechEngine* engine = FakeSpeechEngine::current();
    ASSERT_TRUE(engine) << "the fake speech engine did not load";

    QtSystemVoice voice(speech);
    voice.say(QStringLiteral("Hola"), 0.4);
    EXPECT_EQ(engine->said, QStringList{QStringLiteral("Hola")});
    EXPECT_EQ(engine->voice().name(), QStringLiteral("Lucía"));
    EXPECT_EQ(engine->locale().name(), QStringLiteral("es_ES"));
    EXPECT_NEAR(engine->pitch(), -0.3, 1e-9);
    EXPECT_NEAR(engine->volume(), 0.4, 1e-9);

    voice.say(QStringLiteral("Adiós"), 0.9);
    EXPECT_NEAR(engine->volume(), 0.9, 1e-9);
    // Counted from here, so that stops made while speaking the two utterances do not affect the
    // check.
    const int stops = engine->stops;
    voice.stop();
    EXPECT_EQ(engine->stops, stops + 1);
}

// es_ES is offered but has no voices, and the engine begins in en_US, where Alice is available.
// The words must still go out under es_ES and not be read by the English locale.
TEST(QtSystemVoice, WithoutASpanishVoiceTheUtteranceIsStillInSpanish) {
    QTextToSpeech speech(QStringLiteral("fake"),
                         engineWith({{QStringLiteral("en_US"), {QStringLiteral("Alice")}},
                                     {QStringLiteral("es_ES"), {}}}));
    FakeSpeechEngine* engine = FakeSpeechEngine::current();
    ASSERT_TRUE(engine) << "the fake speech engine did not load";

    QtSystemVoice(speech).say(QStringLiteral("Hola"), 0.8);
    EXPECT_EQ(engine->locale().name(), QStringLiteral("es_ES"));
    EXPECT_EQ(engine->said, QStringList{QStringLiteral("Hola")});
}

}  // namespace

// Stands outside the anonymous namespace because the macro refers to a function at global scope,
// which the moc output included below defines for a static plugin.
Q_IMPORT_PLUGIN(FakeSpeechPlugin)

#include "qt_system_voice_test.moc"
