#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QScreen;
class QWidget;

// Follows the device pixel ratio a widget is drawn at: its window moving to a screen of another
// scale, or the scale of its screen changing. Reports each change away from the last ratio seen.
class PixelRatioWatch final : public QObject {
public:
    PixelRatioWatch(QWidget& widget, std::function<void(qreal ratio)> changed);
    ~PixelRatioWatch() override;

    qreal ratio() const { return m_ratio; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followScreen();
    void check();

    QWidget& m_widget;
    std::function<void(qreal)> m_changed;
    qreal m_ratio;
    QPointer<QScreen> m_screen;
};
