/*
 * Passes the address to the desktop's own handler; an empty string means success.
 */
#include "browser_opener.h"

#include <QDesktopServices>

using namespace Qt::StringLiterals;

QString openInDefaultBrowser(const QUrl& url) {
    if (QDesktopServices::openUrl(url))
        return {};
    return u"el sistema no tiene un navegador para abrir la dirección"_s;
}
