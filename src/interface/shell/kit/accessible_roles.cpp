/*
 * Answers Qt when it asks how a widget should be presented to screen readers. Qt calls the
 * installed factories, newest first, with the object's class name and then with each base class's
 * name until one answers. `companionAccessible` therefore matches exact names, and a null leaves
 * the widget to the next factory or base class. Choice buttons, fold buttons and the progress bar
 * get interfaces that read the live widget at each request; the others only get a different role.
 */
#include "accessible_roles.h"

#include "companion/speech_text.h"
#include "progress_bar.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFrame>
#include <QLabel>

namespace {

// The companion's window: the one frame a screen reader deals with.
QAccessibleInterface* windowAccessible(const QString& className, QWidget* widget) {
    if (className != QLatin1String("QWidget") || !widget->isWindow())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}

QAccessibleInterface* groupAccessible(const QString& className, QWidget* widget) {
    if (className != QLatin1String("QFrame") || widget->isWindow())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Grouping);
}

// A title is told apart by its `look` property. Other labels give null here and keep the role Qt
// gives them.
QAccessibleInterface* headingAccessible(const QString& className, QWidget* widget) {
    auto* label = qobject_cast<QLabel*>(widget);
    if (className != QLatin1String("QLabel") || label == nullptr ||
        label->property("look").toString() != QLatin1String("title"))
        return nullptr;
    return new QAccessibleWidget(label, QAccessible::Heading);
}

// The XP bar, read as "‹stage›, progress bar, ‹n› percent" with its XP as the value.
class ProgressAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ProgressAccessible(ProgressBar* bar)
        : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

    // The base class does not offer the value interface; without this override a screen reader
    // would get the role but no value.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QVariant currentValue() const override { return bar()->value(); }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return bar()->minimum(); }
    QVariant minimumStepSize() const override { return 0; }

private:
    ProgressBar* bar() const { return static_cast<ProgressBar*>(widget()); }
};

// A checkable button read by what its check means: one choice of several (a radio button checked
// while it is the choice) or a fold (a button expanded while open). Pressed to act.
class CheckableAccessible final : public QAccessibleWidget {
public:
    CheckableAccessible(QAbstractButton* button, QAccessible::Role role)
        : QAccessibleWidget(button, role) {}

    QString text(QAccessible::Text t) const override {
        // A name set on the widget wins; without one the button's text is read, without its emoji.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return accessibleText(button()->text());
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (role() == QAccessible::RadioButton) {
            state.checkable = true;
            state.checked = button()->isChecked();
        } else {
            // Both flags are filled so that a closed fold is reported as collapsed, not merely as
            // not expanded.
            state.expandable = true;
            state.expanded = button()->isChecked();
            state.collapsed = !button()->isChecked();
        }
        return state;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        // `click` acts as the mouse does, so the check changes and the signals go out by the
        // button's own rules.
        if (action == pressAction() && button()->isEnabled())
            button()->click();
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* companionAccessible(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr)
        return nullptr;
    if (className == QLatin1String("SpeechBubble") || className == QLatin1String("NoticeRow"))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    if (className == QLatin1String("TabularLabel"))
        return new QAccessibleWidget(widget, QAccessible::StaticText);
    if (className == QLatin1String("ProgressBar"))
        return new ProgressAccessible(static_cast<ProgressBar*>(widget));
    if (className == QLatin1String("ChoiceButton"))
        return new CheckableAccessible(static_cast<QAbstractButton*>(widget),
                                       QAccessible::RadioButton);
    if (className == QLatin1String("FoldButton"))
        return new CheckableAccessible(static_cast<QAbstractButton*>(widget), QAccessible::Button);
    // These test Qt's plain class names, so a derived frame such as `BubbleFrame` inside a window
    // is turned down under its own name and becomes a group when Qt asks again with `QFrame`.
    for (auto* make : {windowAccessible, groupAccessible, headingAccessible})
        if (QAccessibleInterface* made = make(className, widget))
            return made;
    return nullptr;
}

}  // namespace

void installAccessibleRoles() {
    // A local static is initialised once, so the factory is installed a single time although each
    // `BubbleFrame` calls this.
    static const bool installed = [] {
        QAccessible::installFactory(companionAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

// `simplified` also reduces inner runs of spaces to one, so an emoji removed between two words
// leaves no wide gap.
QString accessibleText(const QString& text) {
    return withoutEmoji(text).simplified();
}
