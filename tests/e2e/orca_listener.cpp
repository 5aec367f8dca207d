/*
 * Runs a private speech service and Orca as child processes and turns what Orca speaks into lines
 * of text a test can search. `start` writes the configuration into the temporary directory, brings
 * up the service, waits for its socket and only then launches Orca against it. The voice appends
 * each utterance to `spoken.txt`, which `said` reads afresh on every call. The mark is just an
 * index into those lines, so the waiting and marking methods need no other state.
 */
#include "orca_listener.h"

#include "wait_until.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// A short write counts as failure; an empty text succeeds, since 0 bytes written equals its size.
bool writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// Every utterance, in whatever language Orca asks for, becomes one line of `spoken`.
QByteArray fileVoice(const QString& spoken) {
    // C++ takes off one level of escaping, so the file itself holds `'%s\\n'` and `\'$DATA\'` for
    // the speech service's own parser.
    QByteArray conf =
        "GenericExecuteSynth \"printf '%s\\\\n' \\'$DATA\\' >> " + spoken.toUtf8() + "\"\n";
    for (const char* language : {"es", "en", "en-us"})
        conf += QByteArray("GenericLanguage \"") + language + "\" \"es\" \"utf-8\"\n";
    conf += "AddVoice \"es\" \"MALE1\" \"es\"\n";
    return conf;
}

const QByteArray kSpeechConf =
    "AddModule \"file\" \"sd_generic\" \"file.conf\"\n"
    "DefaultModule file\n"
    "DefaultLanguage \"es\"\n";

void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
}

}  // namespace

OrcaListener::OrcaListener() = default;

// Orca goes first because it is the client of the speech service. The temporary directory,
// declared before both processes, is removed after them.
OrcaListener::~OrcaListener() {
    stop(m_orca);
    stop(m_speech);
}

bool OrcaListener::start() {
    const QDir dir(m_dir.path());
    if (!dir.mkpath(QStringLiteral("speechd/modules")) || !dir.mkpath(QStringLiteral("prefs")) ||
        !dir.mkpath(QStringLiteral("runtime")))
        return false;
    // XDG_RUNTIME_DIR is meant to be accessible to its owner alone.
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString spoken = dir.filePath(QStringLiteral("spoken.txt"));
    const QString socket = dir.filePath(QStringLiteral("speechd.sock"));
    if (!writeFile(dir.filePath(QStringLiteral("speechd/speechd.conf")), kSpeechConf) ||
        !writeFile(dir.filePath(QStringLiteral("speechd/modules/file.conf")), fileVoice(spoken)) ||
        !writeFile(spoken, {}))
        return false;

    // A speech service of its own: the desktop's speaks into the sound server.
    QProcessEnvironment speechEnv = QProcessEnvironment::systemEnvironment();
    speechEnv.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
    m_speech.setProcessEnvironment(speechEnv);
    m_speech.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_speech.setStandardOutputFile(QProcess::nullDevice());
    // `--run-single` keeps the service in the foreground, so `m_speech` is the process to stop
    // later; a timeout of 0 keeps it from quitting while no client is connected.
    m_speech.start(
        QStringLiteral("speech-dispatcher"),
        {QStringLiteral("--run-single"), QStringLiteral("--timeout"), QStringLiteral("0"),
         QStringLiteral("--communication-method"), QStringLiteral("unix_socket"),
         QStringLiteral("--socket-path"), socket, QStringLiteral("--config-dir"),
         dir.filePath(QStringLiteral("speechd")), QStringLiteral("--log-dir"), dir.path()});
    if (!waitUntil([&] { return QFile::exists(socket); })) {
        ADD_FAILURE() << "the speech service for Orca did not come up";
        return false;
    }

    QProcessEnvironment orcaEnv = QProcessEnvironment::systemEnvironment();
    orcaEnv.insert(QStringLiteral("SPEECHD_ADDRESS"), QStringLiteral("unix_socket:") + socket);
    // The phrase awaited below is Spanish, so Orca's messages must be too.
    orcaEnv.insert(QStringLiteral("LANGUAGE"), QStringLiteral("es"));
    m_orca.setProcessEnvironment(orcaEnv);
    m_orca.setStandardOutputFile(dir.filePath(QStringLiteral("orca.log")));
    m_orca.setStandardErrorFile(dir.filePath(QStringLiteral("orca.log")), QIODevice::Append);
    m_orca.start(QStringLiteral("orca"), {QStringLiteral("--replace"), QStringLiteral("-u"),
                                          dir.filePath(QStringLiteral("prefs"))});
    if (!waitForSaid(QStringLiteral("Lector de pantalla activado"))) {
        ADD_FAILURE() << "Orca did not come up";
        return false;
    }
    // Leaves the start-up announcement out of what tests search; `allSaid` still has it.
    mark();
    return true;
}

QStringList OrcaListener::said() const {
    QFile file(m_dir.filePath(QStringLiteral("spoken.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            lines.append(QString::fromUtf8(line).trimmed());
    return lines;
}

QStringList OrcaListener::saidSinceMark() const {
    // With five lines spoken and the mark at 3, this gives the last two; with nothing new it is
    // empty.
    return said().mid(m_mark);
}

void OrcaListener::mark() {
    m_mark = said().size();
}

// The words must lie within one utterance. The mark stays put, so a later call can match the same
// line again.
bool OrcaListener::waitForSaid(const QString& words) const {
    return waitUntil(
        [&] {
            for (const QString& line : saidSinceMark())
                if (line.contains(words))
                    return true;
            return false;
        },
        kPatienceMs);
}
