#include "autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

namespace platform {

namespace {

// "$XDG_CONFIG_HOME/autostart", or "~/.config/autostart" when the variable is unset or relative.
QString autostartFolder() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart");
}

// The entry's file name: the app name with accents dropped (NFKD, then ASCII only), lower-case
// letters and digits kept, every other run of characters turned into one '-', none at either end;
// "app" if nothing is left. "Chispín" → "chispin.desktop".
QString fileNameFor(const std::string& appName) {
    const QString decomposed =
        QString::fromStdString(appName).normalized(QString::NormalizationForm_KD);
    QString slug;
    for (const QChar c : decomposed) {
        if (c.isMark())
            continue;  // the accents split off by the decomposition
        const char16_t u = c.toLower().unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9'))
            slug.append(QChar(u));
        else if (!slug.isEmpty() && !slug.endsWith(u'-'))
            slug.append(u'-');
    }
    while (slug.endsWith(u'-'))
        slug.chop(1);
    if (slug.isEmpty())
        slug = QStringLiteral("app");
    return slug + QStringLiteral(".desktop");
}

QString entryPath(const std::string& appName) {
    return autostartFolder() + u'/' + fileNameFor(appName);
}

// A value of type string (Desktop Entry format, "Possible value types"): backslash, newline, tab
// and carriage return escaped, and a leading space as \s.
QString escapeString(const QString& text) {
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'\\':
                out += QStringLiteral("\\\\");
                break;
            case u'\n':
                out += QStringLiteral("\\n");
                break;
            case u'\t':
                out += QStringLiteral("\\t");
                break;
            case u'\r':
                out += QStringLiteral("\\r");
                break;
            case u' ':
                out += out.isEmpty() ? QStringLiteral("\\s") : QStringLiteral(" ");
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The Exec value for one program with no arguments (Desktop Entry format, "The Exec key"): the path
// always in double quotes, with '"', '`', '$' and '\' preceded by a backslash and '%' doubled; then
// the whole escaped as a string value, so a literal backslash ends up as four.
QString execValue(const QString& program) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    quoted += u'"';
    return escapeString(quoted);
}

// Whether the entry in the [Desktop Entry] group is switched off (Hidden=true, or GNOME's
// X-GNOME-Autostart-enabled=false).
bool switchedOff(QFile& file) {
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup)
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if ((key == "Hidden" && value == "true") ||
            (key == "X-GNOME-Autostart-enabled" && value == "false"))
            return true;
    }
    return false;
}

}  // namespace

Autostart::Autostart(std::string appName, std::string executablePath)
    : m_appName(std::move(appName)), m_executablePath(std::move(executablePath)) {}

bool Autostart::isEnabled() const {
    QFile file(entryPath(m_appName));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return !switchedOff(file);
}

std::string Autostart::enable() {
    if (m_executablePath.empty())
        return "ruta del programa no válida";
    const QString folder = autostartFolder();
    if (!QDir().mkpath(folder))
        return "no se pudo crear la carpeta " + folder.toStdString();

    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    text += QStringLiteral("Name=") + escapeString(QString::fromStdString(m_appName)) + u'\n';
    text += QStringLiteral("Exec=") + execValue(QString::fromStdString(m_executablePath)) + u'\n';
    text += QStringLiteral("X-GNOME-Autostart-enabled=true\n");

    QSaveFile file(folder + u'/' + fileNameFor(m_appName));
    if (!file.open(QIODevice::WriteOnly)) {
        return "no se pudo escribir " + file.fileName().toStdString() + ": " +
               file.errorString().toStdString();
    }
    file.write(text.toUtf8());
    if (!file.commit())
        return "no se pudo escribir " + file.fileName().toStdString() + ": " +
               file.errorString().toStdString();
    return {};
}

std::string Autostart::disable() {
    QFile file(entryPath(m_appName));
    if (!file.exists())
        return {};
    if (!file.remove())
        return "no se pudo borrar " + file.fileName().toStdString() + ": " +
               file.errorString().toStdString();
    return {};
}

}  // namespace platform
