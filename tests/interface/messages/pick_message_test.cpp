/*
 * Checks how a message is chosen and filled in from the settings, and what the voice says for it.
 * A line comes from the user's own lines or, without usable ones, from the defaults; its
 * placeholders take the caller's values and the current names. The voice then gets either the
 * line's own words or the key of a fixed phrase. The last test covers the separate choice of voice
 * for an evolution.
 */
#include "avatar/avatar_store.h"
#include "avatar/display_names.h"
#include "companion/evolution_voice.h"
#include "companion/messages.h"
#include "messages_fixture.h"
#include "printers.h"

namespace {

// Stands in for the random source, so that a test decides which line is picked.
RandomSource fixed(double r) {
    return [r] { return r; };
}

using PickMessageTest = MessagesFixture;

// A line that contains a changing value, such as the XP, is spoken through a phrase key. The
// trainer's name does not count as changing, so the greeting is spoken as text. The evolution line
// is spoken as text too, despite its values.
TEST_F(PickMessageTest, DefaultLinesShowTheirValuesAndSpeakAFixedPhraseWhenTheyChangeEveryTime) {
    const struct {
        MessageKey key;
        PlaceholderValues values;
        QString text;
        // Holds either a phrase key or literal text; the comparison covers both the kind and the
        // content.
        Voice voice;
    } cases[] = {
        {MessageKey::waterDone,
         {{QStringLiteral("xp"), QStringLiteral("10")}},
         QStringLiteral("¡Bien hecho! +10 XP 💧"),
         PhraseVoice{QStringLiteral("waterDone")}},
        {MessageKey::waterCapped,
         {},
         QStringLiteral("Anotado 💧 (ya llegaste al tope de XP de hoy)"),
         TextVoice{QStringLiteral("Anotado (ya llegaste al tope de XP de hoy)")}},
        {MessageKey::greet,
         {},
         QStringLiteral("¡Hola, Entrenador!"),
         TextVoice{QStringLiteral("¡Hola, Entrenador!")}},
        {MessageKey::tasksDue,
         {{QStringLiteral("tareas"), QStringLiteral("1 tarea")}},
         QStringLiteral("Tienes 1 tarea para hoy 📋"),
         PhraseVoice{QStringLiteral("tasksDue")}},
        // A value left out by the caller stays as its placeholder in the bubble.
        {MessageKey::eventSoon,
         {{QStringLiteral("min"), QStringLiteral("15")}},
         QStringLiteral("En 15 min: {evento} 📅"),
         PhraseVoice{QStringLiteral("eventSoon")}},
        // The caller's stage name wins over the current one.
        {MessageKey::evolve,
         {{QStringLiteral("antes"), QStringLiteral("Chispín")},
          {QStringLiteral("nombre"), QStringLiteral("Chispardo")}},
         QStringLiteral("¡Chispín evolucionó a Chispardo!"),
         TextVoice{QStringLiteral("¡Chispín evolucionó a Chispardo!")}},
    };
    for (const auto& c : cases) {
        const PickedMessage picked = pickMessage(m_settings, c.key, c.values);
        EXPECT_EQ(picked.text, c.text);
        EXPECT_EQ(picked.voice, c.voice) << c.text.toStdString();
        EXPECT_FALSE(picked.custom);
    }
}

TEST_F(PickMessageTest, UserLinesAreTrimmedAndOneIsChosenByTheRandomNumber) {
    // Five lines go in and three remain: the blank and the empty one are dropped before the random
    // choice, so they take no share of it.
    setUserLines(
        QStringLiteral("water"),
        {QStringLiteral("  Agua, {usuario}  "), QStringLiteral("   "),
         QStringLiteral("¡{nombre} tiene sed!"), QString(), QStringLiteral("Bebe {xp} {rojo} 💧")});
    // Placeholders are still unfilled here; pickMessage() fills them in.
    const MessageLines lines = messageLines(m_settings, MessageKey::water);
    EXPECT_TRUE(lines.custom);
    EXPECT_EQ(lines.lines, (QStringList{QStringLiteral("Agua, {usuario}"),
                                        QStringLiteral("¡{nombre} tiene sed!"),
                                        QStringLiteral("Bebe {xp} {rojo} 💧")}));

    const struct {
        // Three lines share the range in equal thirds: 0.34 lies just past the first third and
        // picks the second line, and 0.999 picks the last. Below 0 gives the first line, and 1.0
        // the last.
        double r;
        QString text;
        Voice voice;
    } cases[] = {
        {0.0, QStringLiteral("Agua, Entrenador"), TextVoice{QStringLiteral("Agua, Entrenador")}},
        {0.34, QStringLiteral("¡Chispín tiene sed!"),
         TextVoice{QStringLiteral("¡Chispín tiene sed!")}},
        // A user's line with a value that changes speaks the message's fixed phrase; an unknown
        // word in braces stays in the bubble.
        {0.999, QStringLiteral("Bebe 10 {rojo} 💧"), PhraseVoice{QStringLiteral("water")}},
        // A source straying out of [0, 1) still picks a line.
        {1.0, QStringLiteral("Bebe 10 {rojo} 💧"), PhraseVoice{QStringLiteral("water")}},
        {-0.5, QStringLiteral("Agua, Entrenador"), TextVoice{QStringLiteral("Agua, Entrenador")}},
    };
    for (const auto& c : cases) {
        // The XP is passed for each row, yet only the line that contains {xp} switches to the
        // phrase: what counts is the line's content, not the values supplied.
        const PickedMessage picked =
            pickMessage(m_settings, MessageKey::water,
                        {{QStringLiteral("xp"), QStringLiteral("10")}}, fixed(c.r));
        EXPECT_EQ(picked.text, c.text) << c.r;
        EXPECT_EQ(picked.voice, c.voice) << c.r;
        EXPECT_TRUE(picked.custom);
    }
}

TEST_F(PickMessageTest, AnUnknownWordInBracesIsShownButNotSpoken) {
    setUserLines(QStringLiteral("greet"), {QStringLiteral("Hola {usuario}, hoy es {azul} 🌈")});
    const PickedMessage picked = pickMessage(m_settings, MessageKey::greet);
    EXPECT_EQ(picked.text, QStringLiteral("Hola Entrenador, hoy es {azul} 🌈"));
    // The emoji goes as well, and the space left at the end is trimmed.
    EXPECT_EQ(picked.voice, Voice(TextVoice{QStringLiteral("Hola Entrenador, hoy es")}));
}

// The opposite of the water line above: {xp} changes here too, but `evolve` has no phrase to fall
// back on, so the filled-in line itself is spoken.
TEST_F(PickMessageTest, AMessageWithoutAFixedPhraseSpeaksItsLineEvenWhenItChanges) {
    setUserLines(QStringLiteral("evolve"), {QStringLiteral("+{xp} XP: ¡ahora soy {nombre}!")});
    const PickedMessage picked =
        pickMessage(m_settings, MessageKey::evolve,
                    {{QStringLiteral("xp"), QStringLiteral("5")},
                     {QStringLiteral("nombre"), QStringLiteral("Zorrama")}});
    EXPECT_EQ(picked.voice, Voice(TextVoice{QStringLiteral("+5 XP: ¡ahora soy Zorrama!")}));
}

// The stored list is not empty, but nothing is left of it after trimming. The default line is used
// and the result is not marked as custom.
TEST_F(PickMessageTest, OnlyBlankUserLinesCountAsNone) {
    setUserLines(QStringLiteral("greet"), {QStringLiteral("  "), QStringLiteral("\t\n")});
    const PickedMessage picked = pickMessage(m_settings, MessageKey::greet);
    EXPECT_EQ(picked.text, QStringLiteral("¡Hola, Entrenador!"));
    EXPECT_FALSE(picked.custom);
}

TEST_F(PickMessageTest, NamesComeFromTheUserAndTheCurrentStage) {
    // The steps below build on each other, each one overriding the name found before it. The
    // user's name is trimmed on the way.
    ASSERT_TRUE(m_settings.writeSetting(SettingKeys::userName, QStringLiteral("  Ana ")));
    ASSERT_TRUE(m_settings.writeSetting(SettingKeys::species, QStringLiteral("nocten")));
    setUserLines(QStringLiteral("greet"), {QStringLiteral("{usuario} y {nombre}")});
    EXPECT_EQ(pickMessage(m_settings, MessageKey::greet).text, QStringLiteral("Ana y Zorrama"));

    // A name given to the built-in stage replaces "Zorrama".
    writeBaseNames(m_settings, {{QStringLiteral("nocten"), QStringLiteral("Nocti")}});
    EXPECT_EQ(pickMessage(m_settings, MessageKey::greet).text, QStringLiteral("Ana y Nocti"));

    // With a custom avatar the name "Nocti" no longer applies. The avatar has no name for this
    // stage, so its general name is used with the stage's number, `nocten` being the third.
    CustomAvatar luna{QStringLiteral("Luna"), false, {}, {}};
    luna.stages.insert(QStringLiteral("fantel"),
                       {QStringLiteral("data:image/webp;base64,x"), {}, {}, {}});
    ASSERT_TRUE(saveCustomAvatar(m_settings, luna));
    EXPECT_EQ(pickMessage(m_settings, MessageKey::greet).text, QStringLiteral("Ana y Luna Nv. 3"));

    // A stage key that is not one reads as the first stage.
    ASSERT_TRUE(saveCustomAvatar(m_settings, std::nullopt));
    // The avatar was removed first; otherwise its name would show instead of the built-in
    // "Chispín".
    ASSERT_TRUE(m_settings.writeSetting(SettingKeys::species, QStringLiteral("dragón")));
    EXPECT_EQ(pickMessage(m_settings, MessageKey::greet).text, QStringLiteral("Ana y Chispín"));
}

TEST_F(PickMessageTest, EvolutionSpeaksTheStagesOwnNameOrItsFixedPhrase) {
    // A blank name counts as none, so `umbrel` keeps its fixed phrase; " Nocti " is trimmed and
    // spoken inside a sentence.
    writeBaseNames(m_settings, {{QStringLiteral("umbrel"), QStringLiteral("  ")},
                                {QStringLiteral("nocten"), QStringLiteral(" Nocti ")}});
    EXPECT_EQ(evolutionVoice(m_settings, u"umbrel"),
              Voice(PhraseVoice{QStringLiteral("evolve_umbrel")}));
    EXPECT_EQ(evolutionVoice(m_settings, u"nocten"),
              Voice(TextVoice{QStringLiteral("¡Evolucioné! Ahora soy Nocti.")}));

    CustomAvatar luna{QStringLiteral("Luna"), false, {}, {}};
    luna.stages.insert(QStringLiteral("fantel"),
                       {QStringLiteral("data:image/webp;base64,x"), {}, {}, {}});
    // Only `colosel` gets a name of its own. `nocten` has none, so it falls back to the phrase
    // shared by custom avatars rather than speaking "Luna" with a level.
    luna.names.insert(QStringLiteral("colosel"), QStringLiteral("Supernova"));
    ASSERT_TRUE(saveCustomAvatar(m_settings, luna));
    // The built-in mascot's names do not apply to a custom avatar.
    EXPECT_EQ(evolutionVoice(m_settings, u"nocten"),
              Voice(PhraseVoice{QStringLiteral("evolve_custom")}));
    EXPECT_EQ(evolutionVoice(m_settings, u"colosel"),
              Voice(TextVoice{QStringLiteral("¡Evolucioné! Ahora soy Supernova.")}));
}

}  // namespace
