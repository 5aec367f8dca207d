#include "browser_opener.h"

#include <QProcess>

using namespace Qt::StringLiterals;

// rundll32 hands the address to whatever program the user chose for web links.
QString openInDefaultBrowser(const QUrl& url) {
    QProcess process;
    process.setProgram(u"rundll32"_s);
    process.setArguments({u"url.dll,FileProtocolHandler"_s, url.toString(QUrl::FullyEncoded)});
    if (process.startDetached())
        return {};
    return process.errorString();
}
