/*
 * Passes the address on percent-encoded and returns the platform layer's text.
 */
#include "browser_opener.h"

#include "web_browser.h"

QString openInDefaultBrowser(const QUrl& url) {
    return QString::fromStdString(
        platform::openWebAddress(url.toString(QUrl::FullyEncoded).toStdString()));
}
