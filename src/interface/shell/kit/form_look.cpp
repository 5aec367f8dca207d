/*
 * Builds the settings controls' style sheet from the shell's palette and creates the framed
 * sections it styles. The sheet is filled in once and then shared. A section gets only its group
 * box and layout here; its frame and colours come from the sheet, which has to be set on the group
 * or on a widget above it.
 */
#include "form_look.h"

#include "look.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace look {

namespace {

QString rgb(const QColor& color) {
    return color.name(QColor::HexRgb);
}

// The percent sign of "40%" is followed by a bracket, not a digit, so arg leaves it alone both
// here and once the result is in the sheet; kAccent gives "rgba(162, 94, 232, 40%)".
QString faded(const QColor& color) {
    // Disabled chips show at 40 % opacity.
    return QStringLiteral("rgba(%1, %2, %3, 40%)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue());
}

QString buildFormStyleSheet() {
    // Whatever has the keyboard focus shows it: a ring in the accent colour (4:1 against the
    // bubble's fill) or, where a control is drawn in the accent already, in the highlight.
    QString sheet = QStringLiteral(
        "QGroupBox { border: 1px solid %3; margin-top: 7px; padding-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
        "  left: 6px; padding: 0px 2px; color: %2; }"
        "QCheckBox { color: %1; spacing: 0px; border: 1px solid transparent; padding: 1px; }"
        "QCheckBox:focus, QSlider:focus { border-color: %3; }"
        "QCheckBox::indicator { width: 11px; height: 11px; border: 1px solid %3; background: %4; }"
        "QCheckBox::indicator:checked { background: %3; image: url(:/ui/tick.png); }"
        "QCheckBox::indicator:disabled { border-color: %5; background: %4; }"
        "QCheckBox:disabled { color: %2; }"
        "QSlider { border: 1px solid transparent; }"
        "QSlider::groove:horizontal { height: 4px; background: %4; border: 1px solid %3; }"
        "QSlider::sub-page:horizontal { background: %3; }"
        "QSlider::handle:horizontal { background: %1; border: 1px solid %3; width: 8px;"
        "  margin: -5px 0px; }"
        "QPushButton[look=\"chip\"] { border: 1px solid %3; padding: 2px 6px; }"
        "QPushButton[look=\"chip\"]:hover, QPushButton[look=\"chip\"]:focus { background: %3; }"
        "QPushButton[look=\"chip\"]:disabled { border-color: %5; color: %6; }"
        "QPushButton[look=\"link\"] { color: %2; text-decoration: underline; text-align: left; }"
        "QPushButton[look=\"link\"]:hover, QPushButton[look=\"link\"]:focus { color: %1; }"
        "QPushButton[look=\"fold\"] { text-align: left; padding: 4px 2px; }"
        "QPushButton[look=\"fold\"]:hover, QPushButton[look=\"fold\"]:focus { color: %3; }"
        "QLineEdit, QPlainTextEdit { background: %4; border: 1px solid %3; padding: 3px 4px;"
        "  color: %1; selection-background-color: %3; }"
        "QLineEdit:focus, QPlainTextEdit:focus, QComboBox:focus { border-color: %7; }"
        "QLabel[look=\"hint\"] { color: %2; font-size: 11px; }"
        "QLabel[look=\"badge\"] { color: %4; background: %3; padding: 0px 4px; }");
    // The first call fills %1 to %5 and the second the lowest markers left, so faded(kText) lands
    // in %6 and the highlight in %7; a new colour has to respect this order.
    return sheet.arg(rgb(kText), rgb(kMuted), rgb(kAccent), rgb(kBorder), faded(kAccent))
        .arg(faded(kText), rgb(kHighlight));
}

}  // namespace

// Built on the first call and kept; the palette is constant, so the copy stays right.
const QString& formStyleSheet() {
    static const QString sheet = buildFormStyleSheet();
    return sheet;
}

// The group owns the layout, and callers can reach it through group->layout() to add controls.
// With no parent, the caller has to give the group one or delete it.
QGroupBox* section(const QString& legend, QWidget* parent) {
    auto* group = new QGroupBox(legend, parent);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(kSectionSidePadding, kSectionSpacing, kSectionSidePadding,
                               kSectionSpacing);
    layout->setSpacing(kSectionSpacing);
    return group;
}

}  // namespace look
