/*
 * Works the desktop's pointer and keyboard through xdotool, taking its targets from accessibility
 * readings or from the mascot's lit pixels. A menu action goes from a right click on the mascot to
 * a wait for the entry by name and then a press; a panel action wheels the object into view before
 * pressing it. No positions are kept between calls, so an item's rectangle holds only until
 * something scrolls or moves, and then it has to be found again. Steps that can fail hand back an
 * assertion result or an empty optional for the caller to check.
 */
#include "hand.h"

#include "desktop.h"
#include "mascot_on_screen.h"

#include <QTest>

#include <algorithm>

namespace hand {

namespace {

void xdotool(const QStringList& arguments) {
    desktop::run(QStringLiteral("xdotool"), arguments);
}

std::optional<screen_reader::Item> findNamed(const QString& name, const QString& after) {
    return after.isEmpty() ? screen_reader::find(name) : screen_reader::findAfter(name, after);
}

// The tallest showing scroll bar: the open panel's own.
std::optional<screen_reader::Item> panelScrollBar() {
    std::optional<screen_reader::Item> bar;
    // The comparison is strict, so of two bars with equal height the first in tree order wins.
    for (const auto& item : screen_reader::items())
        if (item.role == QStringLiteral("scroll bar") &&
            (!bar || item.rect.height() > bar->rect.height()))
            bar = item;
    return bar;
}

QString shownNames() {
    QStringList names;
    for (const auto& item : screen_reader::items())
        if (!item.name.isEmpty())
            names.append(item.name);
    return names.join(QStringLiteral(" | "));
}

}  // namespace

void moveTo(QPoint at) {
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
}

void press(const screen_reader::Item& item) {
    moveTo(item.rect.center());
    QTest::qWait(150);
    desktop::click(item.rect.center());
}

::testing::AssertionResult rightClickMascot() {
    // Each try of the wait below overwrites this, so after it succeeds it holds the non-empty area
    // of the last screenshot.
    QRect mascot;
    if (!desktop::waitFor([&] { return !(mascot = mascot_on_screen::litArea()).isEmpty(); }))
        return ::testing::AssertionFailure() << "the mascot is not drawn alone";
    // The pointer has to be there first, because the check that follows asks which window is under
    // it.
    moveTo(mascot.center());
    if (!desktop::waitFor(mascot_on_screen::companionTakesPointer)) {
        auto failure = ::testing::AssertionFailure() << "the mascot drawn at " << mascot.x() << ","
                                                     << mascot.y() << " does not take the pointer";
        for (const auto& w : desktop::windowsOfClass(QStringLiteral("chispin")))
            failure << "; window " << w.rect.x() << "," << w.rect.y() << " " << w.rect.width()
                    << "x" << w.rect.height();
        return failure;
    }
    desktop::click(mascot.center(), 3);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult openFromMenu(const QString& entry) {
    if (auto clicked = rightClickMascot(); !clicked)
        return clicked;
    const auto item = screen_reader::waitFor(entry);
    if (!item)
        return ::testing::AssertionFailure() << "no menu entry " << entry.toStdString();
    press(*item);
    return ::testing::AssertionSuccess();
}

std::optional<screen_reader::Item> bringIntoView(const QString& name, const QString& after) {
    constexpr int kNotchPx = 60;  // about what one notch of the wheel scrolls
    constexpr int kMostNotches = 8;
    std::optional<screen_reader::Item> item;
    if (!desktop::waitFor([&] { return (item = findNamed(name, after)).has_value(); }))
        return std::nullopt;
    for (int turn = 0; turn < 80; ++turn) {
        const auto bar = panelScrollBar();
        if (!bar)  // the whole panel shows
            return item;
        const QRect view = bar->rect;
        if (item->rect.top() >= view.top() && item->rect.bottom() <= view.bottom())
            return item;
        const int distance = item->rect.center().y() - view.center().y();
        // An item 300 px from the middle gets 5 notches; 30 px would give 0 and is raised to 1, so
        // that a turn always moves; 900 px would give 15 and is cut to 8, with the rest left to
        // later turns.
        const int notches = std::clamp(std::abs(distance) / kNotchPx, 1, kMostNotches);
        moveTo(view.center());
        // Wheel turns are button clicks in X: 5 scrolls down, for an item below the middle of the
        // view, and 4 scrolls up.
        xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(notches),
                 QStringLiteral("--delay"), QStringLiteral("40"),
                 distance > 0 ? QStringLiteral("5") : QStringLiteral("4")});
        QTest::qWait(100);
        // The scroll has moved the item, so its old rectangle is of no use for the next turn or
        // for the caller's press.
        item = findNamed(name, after);
        if (!item)
            return std::nullopt;
    }
    return std::nullopt;
}

::testing::AssertionResult pressInPanel(const QString& name, const QString& after) {
    const auto item = bringIntoView(name, after);
    if (!item)
        return ::testing::AssertionFailure()
               << "cannot bring " << name.toStdString() << " into view; shown: "
               << shownNames().toStdString();
    press(*item);
    return ::testing::AssertionSuccess();
}

void type(const QString& text) {
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

void key(const QString& name) {
    xdotool({QStringLiteral("key"), name});
}

}  // namespace hand
