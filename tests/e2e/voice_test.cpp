// The cloud voice as a person sets it up in "Ajustes": the API key pasted, the voice tried, every
// phrase generated once, the key deleted. The voice service is a fake on the loopback address that
// answers a short MP3; the key goes to the test desktop's keyring.

#include "desktop.h"
#include "fake_http_server.h"
#include "hand.h"
#include "screen_reader.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Leaves the keyring without the key even when the test stops half-way. secret-tool fails when
// there is no key to clear, which is no fault here.
struct KeyCleanup {
    ~KeyCleanup() {
        desktop::ask(u"secret-tool"_s, {u"clear"_s, u"service"_s, u"asistente-fantel"_s, u"entry"_s,
                                        u"fish-audio-api-key"_s});
    }
};

int cachedClips(const QString& home) {
    int clips = 0;
    for (QDirIterator it(home + u"/cache"_s, {u"*.mp3"_s}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext(); it.next())
        ++clips;
    return clips;
}

TEST(Voice, APastedKeyMakesTheCloudVoiceSpeakAndEveryPhraseIsGeneratedOnce) {
    QFile tone(QStringLiteral(CHISPIN_TONE_MP3));
    ASSERT_TRUE(tone.open(QIODevice::ReadOnly));
    const QByteArray clip = tone.readAll();
    FakeHttpServer service;
    service.setHandler([&clip](const FakeHttpServer::Request&) {
        return FakeHttpServer::Response{200, {{"Content-Type", "audio/mpeg"}}, clip};
    });
    KeyCleanup cleanup;

    QTemporaryDir home;
    Companion companion(home.path());
    QProcessEnvironment env = Companion::environment(home.path());
    env.insert(u"CHISPIN_FISH_AUDIO_URL"_s, service.url().toString());
    companion.process().setProcessEnvironment(env);
    companion.start();
    ASSERT_TRUE(companion.waitForMainWindow());

    ASSERT_TRUE(hand::openFromMenu(u"Ajustes"_s));
    ASSERT_TRUE(hand::pressInPanel(u"API key de Fish Audio"_s));
    hand::type(u"fa-key-123"_s);
    ASSERT_TRUE(hand::pressInPanel(u"Guardar"_s, u"API key de Fish Audio"_s));
    EXPECT_TRUE(screen_reader::waitFor(u"Clave guardada en el Administrador de credenciales."_s));
    EXPECT_TRUE(screen_reader::find(u"API key guardada ✓"_s));
    EXPECT_FALSE(screen_reader::find(u"API key de Fish Audio"_s));
    // The greeting at start-up, with no key yet, never reached the service.
    EXPECT_TRUE(service.requests().isEmpty());

    ASSERT_TRUE(hand::pressInPanel(u"Probar voz"_s));
    EXPECT_TRUE(screen_reader::waitFor(u"Voz de Fish Audio ✓"_s));
    ASSERT_EQ(service.requests().size(), 1);
    const FakeHttpServer::Request& tried = service.requests().first();
    EXPECT_EQ(tried.target, "/v1/tts");
    EXPECT_EQ(tried.header("authorization"), "Bearer fa-key-123");
    EXPECT_EQ(tried.header("model"), "s2.1-pro");
    EXPECT_EQ(QJsonDocument::fromJson(tried.body).object().value(u"text"_s).toString(),
              u"¡Hola, Entrenador!"_s);

    // The greeting is in the cache already: twelve phrases are left to generate.
    ASSERT_TRUE(hand::pressInPanel(u"Generar todas las frases"_s));
    EXPECT_TRUE(screen_reader::waitFor(u"Todas las frases quedaron en caché ✓"_s));
    EXPECT_EQ(service.requests().size(), 13);
    EXPECT_EQ(cachedClips(home.path()), 13);

    ASSERT_TRUE(hand::pressInPanel(u"Borrar la API key"_s));
    EXPECT_TRUE(screen_reader::waitFor(u"Clave borrada."_s));
    EXPECT_TRUE(screen_reader::find(u"API key de Fish Audio"_s));

    // Without a key a cached phrase still plays from the disk...
    ASSERT_TRUE(hand::pressInPanel(u"Probar voz"_s));
    EXPECT_TRUE(screen_reader::waitFor(u"Voz de Fish Audio ✓"_s));
    // ...and one that is not cached (another voice) is spoken by the system voice.
    ASSERT_TRUE(hand::pressInPanel(u"ID de voz"_s, u"ID de voz"_s));
    hand::type(u"voz-1"_s);
    ASSERT_TRUE(hand::pressInPanel(u"Probar voz"_s));
    EXPECT_TRUE(screen_reader::waitFor(u"Falta la API key. Se usó la voz de Windows."_s));
    EXPECT_EQ(service.requests().size(), 13);
}

}  // namespace
