// Watches the system's signals as the program does and prints, at the start and at every clock
// or zone change, the local time of the Unix epoch: the zone the process follows.

#include "system_signals.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>

namespace {

void tell(const char* what) {
    const QByteArray local =
        QDateTime::fromMSecsSinceEpoch(0).toLocalTime().toString(QStringLiteral("HH:mm")).toUtf8();
    std::printf("%s %s\n", what, local.constData());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    platform::SystemSignals::Handlers handlers;
    handlers.clockChanged = [] { tell("changed"); };
    const platform::SystemSignals watching(std::move(handlers));
    tell("ready");
    return QCoreApplication::exec();
}
