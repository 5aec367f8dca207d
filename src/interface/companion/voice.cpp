/*
 * Resolves a voice to its words, looking a phrase's key up in the catalogue.
 */
#include "voice.h"

#include "message_catalogue.h"

QString spokenWords(const Voice& voice) {
    if (const auto* text = std::get_if<TextVoice>(&voice))
        return text->text;
    return fixedPhrase(std::get<PhraseVoice>(voice).key).value_or(QStringView()).toString();
}
