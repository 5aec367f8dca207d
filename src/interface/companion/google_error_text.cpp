/*
 * Turns an error code into a Spanish sentence by trying exact codes, then prefixes, then a numeric
 * status, and falls back to the text itself, shortened.
 */
#include "google_error_text.h"

#include "text_cut.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

QString googleErrorText(const QString& error) {
    if (error == u"no_client"_s)
        return u"Faltan las credenciales de Google Cloud."_s;
    if (error == u"not_connected"_s)
        return u"La conexión con Google venció. Vuelve a conectar."_s;
    if (error == u"google_timeout"_s)
        return u"Se agotó el tiempo para iniciar sesión."_s;
    if (error.startsWith(u"google_denied"_s))
        return u"No se dio permiso en Google."_s;
    if (error.startsWith(u"google_token"_s))
        return u"Google rechazó las credenciales (revisa el ID y el secreto)."_s;
    // Has to come before the general status pattern, which would also match "google_403: " and
    // show only the number.
    if (error.startsWith(u"google_403"_s))
        return u"Falta habilitar la API de Calendar o Tasks en Google Cloud."_s;
    if (error.startsWith(u"network"_s))
        return u"Sin conexión con Google."_s;
    // Any other status the API answered with: its number, not Google's English body.
    static const QRegularExpression status(u"^google_(\\d{3}): "_s);
    // "google_500: backend" gives "Google respondió con un error (500)."; without three digits, a
    // colon and a space the text falls through to the cut.
    if (const QRegularExpressionMatch match = status.match(error); match.hasMatch())
        return u"Google respondió con un error (%1)."_s.arg(match.captured(1));
    return cutText(error, 160);
}
