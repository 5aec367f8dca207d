#pragma once

#include <QString>

#include <variant>

// A fixed phrase, named by its voice key.
struct PhraseVoice {
    QString key;
    friend bool operator==(const PhraseVoice&, const PhraseVoice&) = default;
};

// Words to speak as they stand.
struct TextVoice {
    QString text;
    friend bool operator==(const TextVoice&, const TextVoice&) = default;
};

// What the mascot says aloud.
using Voice = std::variant<PhraseVoice, TextVoice>;

// The words of `voice`: its fixed phrase, or its text. Empty for an unknown voice key.
QString spokenWords(const Voice& voice);
