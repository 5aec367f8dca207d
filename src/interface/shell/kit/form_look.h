#pragma once

#include <QString>

class QGroupBox;
class QWidget;

// The look of the settings controls, on top of the shell's: framed sections with a muted legend,
// check boxes (their text beside them in a label of its own) and sliders in the accent colour, rows
// of small bordered buttons ("chip"), fields and text areas on the border colour, link buttons
// ("link"), hints ("hint") and the title buttons of foldable entries ("fold").
namespace look {

inline constexpr int kSectionAbove = 10;
inline constexpr int kSectionSpacing = 6;
inline constexpr int kSectionSidePadding = 8;
inline constexpr int kCheckTextGap = 8;
inline constexpr int kSliderLabelGap = 2;
inline constexpr int kSliderBelow = 6;
inline constexpr int kChipGap = 4;
inline constexpr int kChipsAbove = 6;
inline constexpr int kFieldLabelGap = 2;
inline constexpr int kFieldAbove = 6;
inline constexpr int kFoldAbove = 2;

// The style sheet that adds these rules to the shell's.
const QString& formStyleSheet();

// A framed section titled `legend`, laid out top to bottom.
QGroupBox* section(const QString& legend, QWidget* parent = nullptr);

}  // namespace look
