/*
 * Checks three text helpers against tables of input and expected output: one turns a bubble's text
 * into words to speak, one turns an error code into a sentence to show, and one shortens text
 * without splitting a visible character. The rows are independent, and a failing row is recognised
 * by its input, which is printed with the failure.
 */
#include "companion/fish_error_text.h"
#include "companion/speech_text.h"
#include "companion/text_cut.h"
#include "printers.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// What is removed leaves no double space behind, and the ends are trimmed. A placeholder is a
// single word in braces, with letters such as ñ, digits and underscores allowed; "{no es}" and
// "{}" are not placeholders and stay.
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

// The code before the colon decides, and upper and lower case matter: "fish_402: " is known even
// with nothing after it, while "Fish_401" is shown as it came. "no_key" is matched only as the
// whole text, so "no_key: other" stays too.
TEST(FishErrorText, KnownErrorsGetASentenceAndOthersAreShownCut) {
    // 150 + 10 + 40 = 200 units. The cut at 160 falls right after the digits, so a limit off by
    // one would show in the result.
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

// The result is the longest run of whole characters within the limit. With a limit of 20 units, 15
// letters and the family make 23, so the family goes entirely; 12 letters and the family make
// exactly 20, and only the letter after them is dropped.
TEST(TextCut, CutsBetweenWholeCharactersCountingUnitsOrCodePoints) {
    const QString x = u"x"_s;
    const QString flag = u"🇪🇸"_s;                 // two code points, four units
    const QString thumb = u"👍🏽"_s;          // two code points, four units
    // Three pictographs of two units each and two joiners of one unit: 8 units, but 5 code points.
    const QString family = u"👩\u200d👩\u200d👧"_s;  // five code points, eight units
    const QString accented = u"e\u0301"_s;        // a letter and its combining accent
    const struct {
        QString text;
        // Counted in whatever `length` names. A limit of 200 code points keeps 200 of the 201
        // emoji, although those take 400 units; of the accented letter, at two code points each,
        // it keeps 100.
        qsizetype max;
        TextLength length;
        QString cut;
    } cases[] = {
        {u"Luna"_s, 20, TextLength::Units, u"Luna"_s},
        {x.repeated(25), 20, TextLength::Units, x.repeated(20)},
        {x.repeated(19) + u"🐱"_s, 20, TextLength::Units, x.repeated(19)},
        {x.repeated(19) + accented, 20, TextLength::Units, x.repeated(19)},
        {x.repeated(18) + flag, 20, TextLength::Units, x.repeated(18)},
        {x.repeated(15) + family, 20, TextLength::Units, x.repeated(15)},
        {x.repeated(12) + family + x, 20, TextLength::Units, x.repeated(12) + family},
        {flag, 0, TextLength::Units, QString()},
        {u"😀"_s.repeated(201), 200, TextLength::CodePoints, u"😀"_s.repeated(200)},
        {x.repeated(198) + thumb + x, 200, TextLength::CodePoints, x.repeated(198) + thumb},
        {x.repeated(199) + thumb, 200, TextLength::CodePoints, x.repeated(199)},
        {x.repeated(199) + flag, 200, TextLength::CodePoints, x.repeated(199)},
        {accented.repeated(150), 200, TextLength::CodePoints, accented.repeated(100)},
        {x.repeated(197) + family, 200, TextLength::CodePoints, x.repeated(197)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cutText(c.text, c.max, c.length), c.cut) << c.text.toStdString();
}

}  // namespace
