#pragma once

#include <QColor>
#include <QString>

#include <array>

class QWidget;

// What the notes panel adds to the shell's look: the tags with their colours, and the rules of
// its fields, chips, check boxes and link buttons.
namespace notes_look {

struct NoteTag {
    QString value;
    QString label;
    QColor colour;
};

// In the order they are offered.
const std::array<NoteTag, 3>& tags();
// The tag stored as `value`; the first one for a value that is no tag.
const NoteTag& tagOf(const QString& value);

inline constexpr int kListMaxHeight = 170;
// The least the list shrinks to, about three lines, when the panel has little room.
inline constexpr int kListMinHeight = 60;
inline constexpr int kMaxNoteLength = 200;
inline constexpr int kRowGap = 6;
inline constexpr int kRowMargin = 3;
inline constexpr int kTagSquare = 8;
inline constexpr int kDayButtonPx = 16;
inline constexpr int kDayButtonSide = 8;
inline constexpr int kChipGap = 4;
inline constexpr int kChipsAbove = 6;
inline constexpr int kEditorMargin = 4;
inline constexpr int kEditorPadding = 6;
inline constexpr qreal kDimReminderOpacity = 0.45;

// Gives `panel` the rules of its controls, on top of the shell's style sheet it inherits.
void apply(QWidget& panel);

}  // namespace notes_look
