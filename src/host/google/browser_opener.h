#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Opens a web address for the user; empty on success, else why it could not be opened.
using BrowserOpener = std::function<QString(const QUrl& url)>;

// The user's default browser, the way the system opens web addresses.
QString openInDefaultBrowser(const QUrl& url);
