#include "companion_rig.h"
#include "shell/bubbles/focus_pill.h"
#include "shell/kit/panel_frame.h"
#include "shell/kit/tabular_label.h"
#include "shell/panels/focus_panel.h"
#include "shell/stage/stage_views.h"
#include "shell/stage/stage_widget.h"

#include <QAccessible>
#include <QApplication>
#include <QHash>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The name and description changes Qt tells screen readers of, by the object that changed, while
// one of these stands. Qt passes them on only while its screen reader bridge is up.
class HeardChanges {
public:
    HeardChanges() {
        s_heard = &m_heard;
        m_previous = QAccessible::installUpdateHandler(&hear);
    }
    ~HeardChanges() {
        QAccessible::installUpdateHandler(m_previous);
        s_heard = nullptr;
    }
    HeardChanges(const HeardChanges&) = delete;
    HeardChanges& operator=(const HeardChanges&) = delete;

    const QHash<QObject*, int>& byObject() const { return m_heard; }
    void clear() { m_heard.clear(); }

private:
    static void hear(QAccessibleEvent* event) {
        if (event->type() == QAccessible::NameChanged ||
            event->type() == QAccessible::DescriptionChanged)
            ++(*s_heard)[event->object()];
    }

    static inline QHash<QObject*, int>* s_heard = nullptr;
    QHash<QObject*, int> m_heard;
    QAccessible::UpdateHandler m_previous = nullptr;
};

QString nameOf(QObject* object) {
    return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
}

// The real stage views over the whole companion, in an active window on the test desktop, where
// Qt's bridge to the accessibility bus is up.
class CountdownReadingTest : public CompanionRig {
protected:
    CountdownReadingTest() {
        start();
        m_views = std::make_unique<StageViews>(core(), m_host, settings(), m_clock, m_stage);
        m_stage.resize(400, 700);
        m_stage.show();
        QApplication::setActiveWindow(&m_stage);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_stage));
        EXPECT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }))
            << "no screen reader bridge: run on the test desktop";
    }
    ~CountdownReadingTest() override { m_views.reset(); }

    StageWidget m_stage;
    std::unique_ptr<StageViews> m_views;
};

// A running block's countdown changes on screen every second, in the pill, the menu's badge and
// the panel; a screen reader told of every second (six changes a second) heard nothing else.
TEST_F(CountdownReadingTest, ReadersHearTheCountdownOnceAMinuteAndExactlyWhenAsked) {
    state().setFocusBlock(FocusBlock{25, m_clock.nowMs() + 25 * 60'000});
    state().openView(ShellView::Focus);
    auto* countdown = m_views->panel()->findChild<FocusPanel*>()->findChild<TabularLabel*>();
    ASSERT_NE(countdown, nullptr);
    QPushButton* pill = m_views->pill()->button();

    HeardChanges heard;
    for (int second = 0; second < 120; ++second)
        m_clock.advance(1'000);
    EXPECT_EQ(countdown->text(), u"23:00"_s);
    EXPECT_EQ(m_views->pill()->text(), u"⏱️ 23:00"_s);
    ASSERT_FALSE(heard.byObject().isEmpty()) << "the whole minutes are told";
    for (auto it = heard.byObject().cbegin(); it != heard.byObject().cend(); ++it)
        EXPECT_LE(it.value(), 2) << it.key()->metaObject()->className() << " told "
                                 << it.value() << " times in two minutes";
    EXPECT_EQ(nameOf(pill), u"23:00"_s);
    EXPECT_EQ(nameOf(countdown), u"23:00"_s);

    // Between whole minutes the name stays; the person who comes to the pill hears it exactly.
    m_clock.advance(5'000);
    EXPECT_EQ(nameOf(countdown), u"23:00"_s);
    state().escapePressed();
    ASSERT_TRUE(pill->isVisible());
    m_clock.advance(1'000);
    EXPECT_EQ(nameOf(pill), u"22:55"_s) << "the pill showed at 22:55";
    pill->clearFocus();
    ASSERT_NE(m_stage.focusWidget(), pill);
    heard.clear();
    pill->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(m_stage.focusWidget(), pill);
    EXPECT_EQ(nameOf(pill), u"22:54"_s);
    EXPECT_EQ(heard.byObject().value(pill), 1);
}

}  // namespace
