#include "pointer_window.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

QString output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

quint64 windowUnderPointer() {
    // The top-level window under the pointer: a frame of the window manager, or a window that
    // has none.
    static const QRegularExpression topLine(QStringLiteral("^WINDOW=(\\d+)$"),
                                            QRegularExpression::MultilineOption);
    const auto top =
        topLine.match(output(QStringLiteral("xdotool"),
                             {QStringLiteral("getmouselocation"), QStringLiteral("--shell")}));
    if (!top.hasMatch())
        return 0;
    const quint64 id = top.captured(1).toULongLong();

    // The client is the first named window in the frame's tree.
    static const QRegularExpression rootLine(QStringLiteral("Root window id: (0x[0-9a-f]+)"));
    static const QRegularExpression namedLine(QStringLiteral("^\\s+(0x[0-9a-f]+) \""),
                                              QRegularExpression::MultilineOption);
    const QString tree =
        output(QStringLiteral("xwininfo"),
               {QStringLiteral("-id"), QString::number(id), QStringLiteral("-tree")});
    if (rootLine.match(tree).captured(1).toULongLong(nullptr, 16) == id)
        return 0;
    const auto client = namedLine.match(tree);
    return client.hasMatch() ? client.captured(1).toULongLong(nullptr, 16) : id;
}
