/*
 * Finds the mascot by scanning a screenshot for lit pixels within the companion's window, and
 * drags it with xdotool. A drag waits for the window under the pointer to be the companion's
 * before the button goes down.
 */
#include "mascot_on_screen.h"

#include "desktop.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace mascot_on_screen {

QRect litArea() {
    const auto main = desktop::companionMainWindow();
    if (!main)
        return {};
    const QRect window = main->rect;
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("screen.png"));
    desktop::run(QStringLiteral("import"),
                 {QStringLiteral("-window"), QStringLiteral("root"), shot});
    // In this format a pixel is one QRgb, which the cast below relies on. If no screenshot could
    // be loaded the image is null, the area comes out empty and so does the result.
    const QImage image = QImage(shot).convertToFormat(QImage::Format_RGB32);
    QRect lit;
    // Clipped to the screenshot, as a window reaching past the screen edge would otherwise be read
    // outside the image.
    const QRect area = window & image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            // Nearly black still counts as unlit: 20+20+20 is 60 and does not pass, 21+20+20 does.
            if (qRed(line[x]) + qGreen(line[x]) + qBlue(line[x]) > 60)
                lit |= QRect(x, y, 1, 1);
        }
    }
    // Taller than the mascot at its usual size: a bubble shows with it (the greeting at start).
    return lit.height() > kMascotAloneMaxHeight ? QRect() : lit;
}

bool companionTakesPointer() {
    const auto under = desktop::windowUnderPointer();
    return under && under->className == QStringLiteral("chispin");
}

void drag(QPoint from, QPoint to, int steps, int paceMs, int pauseMs) {
    const auto xdotool = [](QStringList args) { desktop::run(QStringLiteral("xdotool"), args); };
    const auto moveTo = [&](QPoint at) {
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    };
    moveTo(from);
    desktop::waitFor(companionTakesPointer);  // else the press would go through
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    QTest::qWait(100);
    for (int step = 1; step <= steps; ++step) {
        // Multiplying before dividing makes the last motion land exactly on `to`: over 100 px in 5
        // steps, 20, 40, 60, 80, 100.
        moveTo(from + (to - from) * step / steps);
        QTest::qWait(paceMs);
    }
    QTest::qWait(pauseMs);
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

}  // namespace mascot_on_screen
