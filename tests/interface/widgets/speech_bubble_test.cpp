/*
 * Drives a SpeechBubble through its text, its action buttons and its pop-in animation, then checks
 * separately how wrapped_paragraph splits text into lines. Each bubble test sets the content
 * first, shows the bubble and processes events, so that the layout is settled before positions and
 * sizes are read. Time comes from a ManualClock, which makes the animation steps exact instead of
 * dependent on real waiting.
 */
#include "shell/bubbles/speech_bubble.h"
#include "manual_clock.h"
#include "shell/kit/look.h"
#include "shell/kit/wrapped_paragraph.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class SpeechBubbleTest : public ::testing::Test {
protected:
    ManualClock m_clock;
    // Declared after the clock because it is built from it; members are destroyed in reverse, so
    // the clock also outlives the bubble.
    SpeechBubble m_bubble{m_clock};
};

TEST_F(SpeechBubbleTest, ActionsStandInOrderAndEachSaysItsLabel) {
    m_bubble.setText(QStringLiteral("¡Hora de beber agua!"));
    m_bubble.setActions({QStringLiteral("Ya bebí"), QStringLiteral("En 10 min")});
    m_bubble.show();
    QApplication::processEvents();

    // findChildren gives the buttons whatever their place on screen, so the order the user sees is
    // checked by x position below, with both points mapped into the bubble's coordinates.
    const QList<QPushButton*> buttons = m_bubble.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("Ya bebí"));
    EXPECT_EQ(buttons[1]->text(), QStringLiteral("En 10 min"));
    EXPECT_LT(buttons[0]->mapTo(&m_bubble, QPoint()).x(),
              buttons[1]->mapTo(&m_bubble, QPoint()).x());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(buttons[1])->text(QAccessible::Name),
              QStringLiteral("En 10 min"));

    // Pressed in reverse order, so the signal has to carry the label of the button clicked; a
    // fixed order of labels would fail.
    QSignalSpy pressed(&m_bubble, &SpeechBubble::actionPressed);
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    ASSERT_EQ(pressed.count(), 2);
    EXPECT_EQ(pressed[0][0].toString(), QStringLiteral("En 10 min"));
    EXPECT_EQ(pressed[1][0].toString(), QStringLiteral("Ya bebí"));

    // New actions replace the old ones; none leaves the row hidden.
    m_bubble.setActions({QStringLiteral("Ok")});
    EXPECT_EQ(m_bubble.actions(), QStringList{QStringLiteral("Ok")});
    m_bubble.setActions({});
    // The old buttons go once the event that replaced them is done.
    EXPECT_TRUE(m_bubble.findChildren<QPushButton*>().first()->isHidden());
    // processEvents alone does not deliver deferred deletions posted at the same event loop level,
    // so they are asked for by type here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_bubble.findChildren<QPushButton*>().isEmpty());
}

TEST_F(SpeechBubbleTest, ManyActionsWrapOntoRowsInsideTheBubble) {
    QStringList labels;
    for (int i = 1; i <= 6; ++i)
        labels.append(QStringLiteral("Opción número %1").arg(i));
    m_bubble.setText(QStringLiteral("¿Cuál?"));
    m_bubble.setActions(labels);
    m_bubble.show();
    QApplication::processEvents();
    // The limit holds for the box, the drawn bubble within the widget, which is also what the
    // buttons must fit into.
    EXPECT_LE(m_bubble.box().width(), look::kSpeechMaxWidth);
    const QList<QPushButton*> buttons = m_bubble.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), labels.size());
    for (const QPushButton* button : buttons)
        EXPECT_TRUE(
            m_bubble.box().contains(QRect(button->mapTo(&m_bubble, QPoint()), button->size())))
            << button->text().toStdString();
}

TEST_F(SpeechBubbleTest, TextIsOnePlainParagraphWithinTheWidthLimit) {
    // The tags must survive as literal characters, while the two line breaks and two spaces
    // between the words shrink to one space.
    m_bubble.setText(
        QStringLiteral("<b>Hola</b>\n\n  <i>mundo</i> y un texto largo que no cabe en una línea"));
    m_bubble.show();
    QApplication::processEvents();
    auto* label = m_bubble.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(),
              QStringLiteral("<b>Hola</b> <i>mundo</i> y un texto largo que no cabe en una línea"));
    EXPECT_EQ(label->textInteractionFlags(), Qt::NoTextInteraction);
    EXPECT_EQ(m_bubble.box().width(), look::kSpeechMaxWidth);
    EXPECT_EQ(m_bubble.accessibleName(), label->text());

    // A short message makes a narrow bubble.
    m_bubble.setText(QStringLiteral("Hola"));
    // The shown widget still has the size of the long text, so it is resized to the new content
    // before measuring.
    m_bubble.adjustSize();
    EXPECT_LT(m_bubble.box().width(), 100);
}

TEST_F(SpeechBubbleTest, PopsInFromSixtyPercentInThreeStepsOf50Ms) {
    EXPECT_DOUBLE_EQ(m_bubble.scale(), 1.0);
    m_bubble.popIn();
    // Each pair is the time to advance and the scale expected afterwards. The running totals are
    // 0, 49, 50, 100, 149 and 150 ms, so the bubble is checked just before and exactly on a step:
    // 0.6 until 50 ms, about 0.733 at 50, about 0.867 from 100 to 149 and 1.0 at 150.
    const QList<std::pair<qint64, qreal>> steps{
        {0, 0.6}, {49, 0.6}, {1, 0.6 + 0.4 / 3}, {50, 0.6 + 0.8 / 3}, {49, 0.6 + 0.8 / 3},
        {1, 1.0}};
    qint64 elapsed = 0;
    for (const auto& [advance, scale] : steps) {
        m_clock.advance(advance);
        elapsed += advance;
        EXPECT_NEAR(m_bubble.scale(), scale, 1e-9) << elapsed << " ms";
    }
    // The animation must stop its timer once it reaches full size.
    EXPECT_EQ(m_clock.pendingTimers(), 0);

    // Popping in again starts over from the smallest size.
    m_bubble.popIn();
    m_clock.advance(100);
    m_bubble.popIn();
    EXPECT_DOUBLE_EQ(m_bubble.scale(), 0.6);
    m_clock.advance(150);
    EXPECT_DOUBLE_EQ(m_bubble.scale(), 1.0);
}

}  // namespace

namespace {

// Lines break between words; only a word longer than the whole line is broken.
TEST(WrappedParagraphTest, BreaksBetweenWordsAndOnlyBreaksAWordLongerThanTheLine) {
    const QFont font = look::font();
    const QFontMetrics metrics(font);
    struct Case {
        QString text;
        QString fits;  // the line is as wide as this text
        QStringList lines;
    };
    const Case cases[] = {
        {QStringLiteral("Comprar pan e informe"), QStringLiteral("Comprar pan e inf"),
         {QStringLiteral("Comprar pan e "), QStringLiteral("informe")}},
        {QStringLiteral("Un plan para hoy"), QStringLiteral("Un pl"),
         {QStringLiteral("Un "), QStringLiteral("plan "), QStringLiteral("para "),
          QStringLiteral("hoy")}},
        {QStringLiteral("https://example.com/a/very/long/path"),
         QStringLiteral("https://example.com/"), {}},
    };
    for (const Case& c : cases) {
        // Widths are measured from sample text in the same font, so the expected breaks do not
        // depend on a pixel count. "Comprar pan e inf" leaves room for only part of "informe",
        // which must therefore move down whole.
        const int width = metrics.horizontalAdvance(c.fits);
        const QStringList lines = wrapped_paragraph::lines(font, c.text, width);
        EXPECT_EQ(lines.join(QString()), c.text) << "nothing is lost";
        // A space at a break stays at the end of its line, as in "Comprar pan e ", and may hang
        // over the edge, so only the trimmed text is measured.
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line.trimmed()), width) << line.toStdString();
        // An empty list means the exact break is left open, as for the long address.
        if (!c.lines.isEmpty())
            EXPECT_EQ(lines, c.lines);
        else
            EXPECT_GT(lines.size(), 1) << "the one long word is broken, not cut";
    }
}

}  // namespace
