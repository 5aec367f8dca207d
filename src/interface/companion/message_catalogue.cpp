/*
 * Looks up the constant tables of messages and fixed phrases: messages by position, which a
 * compile-time check keeps in step with the enum, phrases by a search on their key.
 */
#include "message_catalogue.h"

#include <algorithm>

static_assert(
    [] {
        for (std::size_t i = 0; i < kMessageCatalogue.size(); ++i) {
            if (static_cast<std::size_t>(kMessageCatalogue[i].key) != i)
                return false;
        }
        return true;
    }(),
    "the catalogue lists the messages in the order of MessageKey");

// Indexed unchecked, so `key` must be a declared enumerator.
const CatalogueMessage& catalogueMessage(MessageKey key) {
    return kMessageCatalogue[static_cast<std::size_t>(key)];
}

std::optional<QStringView> fixedPhrase(QStringView voiceKey) {
    const auto it =
        std::find_if(kFixedPhrases.begin(), kFixedPhrases.end(),
                     [voiceKey](const FixedPhrase& f) { return f.voiceKey == voiceKey; });
    if (it == kFixedPhrases.end())
        return std::nullopt;
    return it->phrase;
}
