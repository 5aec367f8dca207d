#include "companion/fish_error_text.h"
#include "companion/speech_text.h"
#include "printers.h"

#include <gtest/gtest.h>

namespace {

TEST(SpeechText, SpeaksTheWordsWithoutEmojiPlaceholdersOrExtraSpace) {
    const struct {
        const char16_t* text;
        const char16_t* spoken;
    } cases[] = {
        {u"Anotado 💧 (ya llegaste al tope de XP de hoy)",
         u"Anotado (ya llegaste al tope de XP de hoy)"},
        {u"¡Terminaste 25 min de foco! +25 XP ⏱️", u"¡Terminaste 25 min de foco! +25 XP"},
        // Joined sequences go whole: pictographs, joiners and variation selectors.
        {u"Familia 👨‍👩‍👧‍👦 y técnica 🧑‍💻 y ❤️‍🔥 fin",
         u"Familia y técnica y fin"},
        {u"Hecho ✔️ y listo ✓", u"Hecho y listo ✓"},
        // A keycap keeps its digit and enclosing mark: neither is a pictograph.
        {u"Paso 1️⃣ de #️⃣", u"Paso 1\u20E3 de #\u20E3"},
        {u"Copyright © 2024 ™", u"Copyright 2024"},
        {u"Hola {color} {usuario_2}, {no es} {} {año}", u"Hola , {no es} {}"},
        {u"\t  uno \n\n dos\u00A0\u00A0tres  ", u"uno dos tres"},
        {u"💧⏰📅", u""},
        {u"", u""},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(speechText(text), QString::fromUtf16(c.spoken)) << text.toStdString();
    }
}

TEST(FishErrorText, KnownErrorsGetASentenceAndOthersAreShownCut) {
    const QString long200 = QString(150, u'x') + QStringLiteral("0123456789") + QString(40, u'y');
    // A character of two code units is not split at the cut.
    const QString emojiAtCut = QString(159, u'x') + QStringLiteral("😀 tail");
    const struct {
        QString error;
        QString shown;
    } cases[] = {
        {QStringLiteral("no_key"), QStringLiteral("Falta la API key.")},
        {QStringLiteral("no_key: other"), QStringLiteral("no_key: other")},
        {QStringLiteral("fish_401: {\"message\":\"Unauthorized\"}"),
         QStringLiteral("La API key no es válida.")},
        {QStringLiteral("fish_402: "),
         QStringLiteral("Sin créditos en Fish Audio (o el modelo no está en tu plan).")},
        {QStringLiteral("fish_503: busy"),
         QStringLiteral("Fish Audio está saturado; prueba en un rato.")},
        {QStringLiteral("network: Host tts.example not found"),
         QStringLiteral("Sin conexión con Fish Audio.")},
        {QStringLiteral("fish_500: boom"), QStringLiteral("fish_500: boom")},
        {QStringLiteral("Fish_401"), QStringLiteral("Fish_401")},
        {long200, long200.left(160)},
        {emojiAtCut, QString(159, u'x')},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fishErrorText(c.error), c.shown) << c.error.toStdString();
}

}  // namespace
