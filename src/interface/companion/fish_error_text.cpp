/*
 * Maps an error to a Spanish sentence, trying the exact code "no_key" first and then the table of
 * prefixes.
 */
#include "fish_error_text.h"

#include "text_cut.h"

#include <array>

namespace {

struct KnownError {
    QStringView prefix;
    QStringView text;
};

constexpr std::array<KnownError, 4> kKnownPrefixes{{
    {u"fish_401", u"La API key no es válida."},
    {u"fish_402", u"Sin créditos en Fish Audio (o el modelo no está en tu plan)."},
    {u"fish_503", u"Fish Audio está saturado; prueba en un rato."},
    {u"network", u"Sin conexión con Fish Audio."},
}};

constexpr qsizetype kShownLength = 160;

}  // namespace

QString fishErrorText(const QString& error) {
    if (error == u"no_key")
        return QStringLiteral("Falta la API key.");
    // Matching by prefix lets details follow a code: "fish_401 denied" still gets the sentence of
    // "fish_401".
    for (const KnownError& known : kKnownPrefixes) {
        if (error.startsWith(known.prefix))
            return known.text.toString();
    }
    return cutText(error, kShownLength);
}
