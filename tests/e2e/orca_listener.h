#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Orca, the screen reader, listening to the desktop with its own speech service, whose only voice
// writes every utterance as a line into a file instead of speaking it. What Orca says is what a
// blind person hears.
class OrcaListener {
public:
    OrcaListener();
    ~OrcaListener();
    OrcaListener(const OrcaListener&) = delete;
    OrcaListener& operator=(const OrcaListener&) = delete;

    // Starts the speech service and Orca; whether Orca said it is on ("Lector de pantalla
    // activado.") in time.
    bool start();
    // Every utterance since the last `mark`, in order.
    QStringList saidSinceMark() const;
    // Every utterance since Orca came up.
    QStringList allSaid() const { return said(); }
    // Starts a new stretch of what was said.
    void mark();
    // Waits until an utterance since the last mark contains `words`; whether one did in time.
    bool waitForSaid(const QString& words) const;

private:
    QStringList said() const;

    QTemporaryDir m_dir;
    QProcess m_speech;
    QProcess m_orca;
    qsizetype m_mark = 0;
};
