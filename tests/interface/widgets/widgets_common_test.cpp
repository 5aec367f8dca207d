/*
 * Checks rules that the shell's widgets share, then pieces of their look. One loop runs over
 * bubbles and filled panels for mouse, context menu, text selection and button names; the pill,
 * digit widths, ticked check box and colour emoji have tests of their own. The drawing tests grab
 * unshown widgets into images and count pixels by colour, so style, style sheet and size have to
 * be set before the grab.
 */
#include "hit_regions/hit_regions_reporter.h"
#include "manual_clock.h"
#include "shell/bubbles/focus_pill.h"
#include "shell/bubbles/menu_bubble.h"
#include "shell/bubbles/speech_bubble.h"
#include "shell/kit/emoji_text_style.h"
#include "shell/kit/form_look.h"
#include "shell/kit/look.h"
#include "shell/kit/panel_frame.h"
#include "shell/kit/wrapped_paragraph.h"
#include "shell/panels/focus_panel.h"
#include "shell/panels/today_panel.h"

#include <QAccessible>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// Every widget of the shell takes the mouse, shows no context menu and lets no text be selected.
TEST(ShellWidgetsTest, AreInteractiveWithoutContextMenusOrSelectableText) {
    // Declared first, so it is destroyed last and outlives the speech bubble that was given it.
    ManualClock clock;
    auto speech = std::make_unique<SpeechBubble>(clock);
    speech->setText(QStringLiteral("Hola"));
    speech->setActions({QStringLiteral("Ok")});
    auto panel = std::make_unique<PanelFrame>();
    panel->setTitle(QStringLiteral("Foco"));
    panel->setContent(new QLabel(QStringLiteral("Texto")));
    auto today = std::make_unique<PanelFrame>();
    today->setContent(new TodayPanel);
    auto focus = std::make_unique<PanelFrame>();
    auto* focusContent = new FocusPanel;
    focusContent->setBlock(FocusBlock{5, 0});
    focus->setContent(focusContent);
    // A plain array, because unique_ptrs cannot be copied out of the initializer list a container
    // would take. The pointers moved from are null after this.
    const std::unique_ptr<QWidget> widgets[] = {std::make_unique<MenuBubble>(),
                                                std::move(speech),
                                                std::move(panel),
                                                std::move(today),
                                                std::move(focus),
                                                std::make_unique<FocusPill>()};
    for (const auto& widget : widgets) {
        const QString name = QString::fromLatin1(widget->metaObject()->className());
        EXPECT_TRUE(isInteractive(*widget)) << name.toStdString();
        // Unlike NoContextMenu, this does not hand the request on to the parent widget.
        EXPECT_EQ(widget->contextMenuPolicy(), Qt::PreventContextMenu) << name.toStdString();
        // The search goes down through all levels, so labels inside a panel's content are checked
        // too.
        for (const QLabel* label : widget->findChildren<QLabel*>())
            EXPECT_EQ(label->textInteractionFlags() & Qt::TextSelectableByMouse, 0)
                << name.toStdString();
        // What a screen reader hears: the accessible name, or the label when there is none.
        for (QPushButton* button : widget->findChildren<QPushButton*>())
            EXPECT_FALSE(
                QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name).isEmpty())
                << name.toStdString();
    }
}

TEST(FocusPillTest, ShowsTheCountdownAndIsPressedAsOneButton) {
    FocusPill pill;
    pill.setCountdown(QStringLiteral("24:05"));
    EXPECT_EQ(pill.text(), QStringLiteral("⏱️ 24:05"));
    EXPECT_EQ(pill.button()->accessibleName(), QStringLiteral("24:05"));
    EXPECT_EQ(pill.button()->font().weight(), 600);
    pill.show();
    QSignalSpy pressed(&pill, &FocusPill::pressed);
    QTest::mouseClick(pill.button(), Qt::LeftButton);
    EXPECT_EQ(pressed.count(), 1);
}

}  // namespace

namespace {

// A countdown that ticks must not shift: every digit takes the widest digit's room.
TEST(LookTest, DigitsTakeEqualWidthAndOtherTextItsOwn) {
    const QFontMetrics metrics(look::font());
    // Both have four digits and one colon, so they agree once every digit takes the same room,
    // although a 1 is narrower than a 0 in many fonts.
    EXPECT_EQ(look::tabularWidth(metrics, QStringLiteral("11:11")),
              look::tabularWidth(metrics, QStringLiteral("08:40")));
    // A 1 takes as much room as an 8, and the rest adds its natural advance.
    EXPECT_EQ(look::tabularWidth(metrics, QStringLiteral("1 XP")),
              look::tabularWidth(metrics, QStringLiteral("8")) +
                  metrics.horizontalAdvance(QStringLiteral(" XP")));
    EXPECT_EQ(look::tabularWidth(metrics, QString()), 0);
}

}  // namespace

namespace {

// Opaque pixels of `image` within `tolerance` of `colour` in each channel.
int pixelsLike(const QImage& image, const QColor& colour, int tolerance = 40) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Strictly less: at tolerance 40 a channel 39 away counts and one 40 away does not.
            // The alpha test leaves out half-transparent edges.
            if (pixel.alpha() == 255 && std::abs(pixel.red() - colour.red()) < tolerance &&
                std::abs(pixel.green() - colour.green()) < tolerance &&
                std::abs(pixel.blue() - colour.blue()) < tolerance)
                ++count;
        }
    return count;
}

TEST(CheckBoxLookTest, ATickedBoxShowsATickOnTheAccent) {
    QCheckBox box;
    box.setStyleSheet(look::formStyleSheet());
    box.setChecked(true);
    // Sized after the style sheet is set, since the sheet takes part in the size hint; the box is
    // not shown, so no layout sizes it.
    box.resize(box.sizeHint());
    const QImage ticked = box.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_GT(pixelsLike(ticked, look::kAccent), 10);
    EXPECT_GT(pixelsLike(ticked, look::kBorder), 3) << "the tick, drawn in the border colour";
}

// Pixels clearly bluer than they are red: the colour emoji gear has them, a one-colour glyph drawn
// in black on white has none.
int bluishPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Greys from smoothed black text have equal channels, a difference of 0, so they stay
            // out; blue 200 over red 150 gives 50 and counts.
            if (pixel.blue() - pixel.red() > 30)
                ++count;
        }
    return count;
}

// The text fonts have a one-colour gear of their own, which Qt would take before the emoji font.
TEST(EmojiTextStyleTest, AnEmojiAskedForAsAPictureComesInColourOnControlsAndInParagraphs) {
    if (look::emojiFamily().isEmpty())
        GTEST_SKIP() << "no colour emoji font on this system";
    const QString text = QStringLiteral("⚙️ Ajustes");
    const auto drawn = [](QWidget& widget) {
        widget.setFont(look::font());
        // Black on white leaves a colour glyph as the source of any blue.
        widget.setStyleSheet(QStringLiteral("* { background: white; color: black; }"));
        widget.resize(widget.sizeHint().expandedTo(QSize(120, 24)));
        return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    };
    QPushButton plain(text);
    // The control case: without it, blue from the platform's own drawing could pass for the work
    // of the style.
    EXPECT_EQ(bluishPixels(drawn(plain)), 0) << "the platform's style alone";
    EmojiTextStyle style;
    QPushButton button(text);
    // setStyle does not take ownership, so the style is declared before the controls that use it
    // and outlives them. It is set before drawn() adds the style sheet, which then builds on it.
    button.setStyle(&style);
    EXPECT_GT(bluishPixels(drawn(button)), 10);
    QLabel label(text);
    label.setStyle(&style);
    EXPECT_GT(bluishPixels(drawn(label)), 10);
    ParagraphLabel paragraph(text);
    // No EmojiTextStyle is set here: the colour has to come from the paragraph's own drawing.
    EXPECT_GT(bluishPixels(drawn(paragraph)), 10);
}

}  // namespace
