/*
 * Turns a message key into the text to show and the voice to speak it with. The user's stored
 * lines, or the catalogue's default, are the candidates; one is drawn at random and its
 * placeholders are filled, while the unfilled line decides between a fixed phrase and the filled
 * text for speech.
 */
#include "messages.h"

#include "avatar/display_names.h"
#include "message_settings.h"
#include "settings/settings_store.h"
#include "speech_text.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace {

// `count` must be at least 1, or the clamp's bounds cross; messageLines() always returns a line.
// With 3 lines, 0.5 gives floor(1.5) = 1.
qsizetype chooseIndex(qsizetype count, const RandomSource& random) {
    const double r = random ? random() : QRandomGenerator::global()->generateDouble();
    const auto index = static_cast<qsizetype>(std::floor(r * static_cast<double>(count)));
    // A source that strays out of [0, 1) still picks a line.
    return std::clamp<qsizetype>(index, 0, count - 1);
}

bool isVolatile(const QString& line) {
    const QStringList words = placeholderWords(line);
    return std::any_of(words.begin(), words.end(), [](const QString& word) {
        return std::find(kVolatilePlaceholders.begin(), kVolatilePlaceholders.end(), word) !=
               kVolatilePlaceholders.end();
    });
}

}  // namespace

MessageLines messageLines(const SettingsStore& settings, MessageKey key) {
    QStringList lines;
    for (const QString& line : storedMessageLines(settings, key)) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines.append(trimmed);
    }
    if (!lines.isEmpty())
        return {lines, true};
    return {{catalogueMessage(key).defaultLine.toString()}, false};
}

PickedMessage pickMessage(const SettingsStore& settings, MessageKey key,
                          const PlaceholderValues& values, const RandomSource& random) {
    const MessageLines choice = messageLines(settings, key);
    const QString& line = choice.lines.at(chooseIndex(choice.lines.size(), random));

    const QString userName = readUserName(settings).trimmed();
    PlaceholderValues all{
        {QStringLiteral("nombre"),
         displayName(settings, settings.readSetting(SettingKeys::species).toString())},
        {QStringLiteral("usuario"), userName.isEmpty() ? QStringLiteral("Entrenador") : userName},
    };
    // Inserted last, so that the caller's values replace the two defaults of the same name.
    all.insert(values);

    const QString text = fillPlaceholders(line, all);
    const QStringView voiceKey = catalogueMessage(key).voiceKey;
    // Tested on the unfilled line, since filling removes the placeholders: "+{xp} XP" under
    // waterDone is spoken as the phrase keyed waterDone.
    Voice voice = isVolatile(line) && !voiceKey.isEmpty() ? Voice(PhraseVoice{voiceKey.toString()})
                                                          : Voice(TextVoice{speechText(text)});
    return {text, std::move(voice), choice.custom};
}
