/*
 * Keeps the table of tags and the style sheet of the notes controls. Both are made at first use
 * and then kept for the life of the program. The sheet's rules find push buttons, the reminder
 * label and the editor frame by their "look" property, so a widget gets its rules by setting that
 * property to the same word.
 */
#include "notes_look.h"

#include "shell/kit/look.h"

#include <QWidget>

namespace notes_look {

namespace {

// Leaves out any transparency: the first tag's colour becomes "#5fb3ff".
QString rgb(const QColor& color) {
    return color.name(QColor::HexRgb);
}

// The opacity is a fraction from 0 to 1: that same colour at 0.4 becomes "rgba(95, 179, 255,
// 0.4)".
QString faded(const QColor& color, qreal opacity) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(opacity);
}

QString buildStyleSheet() {
    using namespace look;
    // One call fills all the markers, so an argument's place is its number: %4 is the accent and
    // %10 the text colour at 0.3. Put a new colour at the end, or the later numbers shift.
    return QStringLiteral(
               "QLineEdit, QComboBox, QDateTimeEdit { background: %3; color: %1;"
               "  border: 1px solid %4; padding: 3px 4px; selection-background-color: %4; }"
               "QLineEdit:focus, QDateTimeEdit:focus { border: 1px solid %6; }"
               "QComboBox QAbstractItemView { background: %7; color: %1; border: 1px solid %4;"
               "  selection-background-color: %4; selection-color: %3; }"
               "QPushButton[look=\"chip\"] { border: 1px solid %4; padding: 2px 6px; }"
               "QPushButton[look=\"chip\"]:hover, QPushButton[look=\"chip\"]:focus {"
               "  background: %4; color: %3; }"
               "QPushButton[look=\"chip\"]:checked { background: %4; color: %3; }"
               "QPushButton[look=\"chip\"]:disabled { border-color: %8; color: %9; }"
               "QPushButton[look=\"day\"] { padding: 0px 8px; }"
               "QPushButton[look=\"day\"]:disabled { color: %10; }"
               "QPushButton[look=\"delete\"] { color: %2; padding: 0px 2px; }"
               "QPushButton[look=\"delete\"]:hover, QPushButton[look=\"delete\"]:focus {"
               "  color: %5; }"
               "QPushButton[look=\"link\"] { color: %2; text-decoration: underline;"
               "  text-align: left; }"
               "QPushButton[look=\"link\"]:hover, QPushButton[look=\"link\"]:focus { color: %5; }"
               "QLabel[look=\"reminder\"] { color: %2; }"
               "QCheckBox { spacing: 0px; }"
               "QCheckBox::indicator { width: 10px; height: 10px; border: 1px solid %4;"
               "  background: %3; }"
               "QCheckBox::indicator:checked { background: %4; image: url(:/ui/tick.png); }"
               "QFrame[look=\"editor\"] { border: 1px dashed %4; }")
        .arg(rgb(kText), rgb(kMuted), rgb(kBorder), rgb(kAccent), rgb(kDanger), rgb(kHighlight),
             rgb(kFill), faded(kAccent, 0.4), faded(kText, 0.4), faded(kText, 0.3));
}

}  // namespace

// The value is what a note stores, the label what is shown. Renaming a value makes notes stored
// under the old one fall back to the first tag, and so does the order here decide that fallback.
const std::array<NoteTag, 3>& tags() {
    static const std::array<NoteTag, 3> all{{
        {QStringLiteral("trabajo"), QStringLiteral("Trabajo"), QColor(0x5f, 0xb3, 0xff)},
        {QStringLiteral("estudio"), QStringLiteral("Estudio"), QColor(0xff, 0xd3, 0x5f)},
        {QStringLiteral("personal"), QStringLiteral("Personal"), QColor(0x7b, 0xe0, 0x8a)},
    }};
    return all;
}

// The reference points into the table and stays valid.
const NoteTag& tagOf(const QString& value) {
    for (const NoteTag& tag : tags())
        if (tag.value == value)
            return tag;
    return tags().front();
}

// Replaces any sheet set on the panel itself before.
void apply(QWidget& panel) {
    static const QString sheet = buildStyleSheet();
    panel.setStyleSheet(sheet);
}

}  // namespace notes_look
