#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// A muted line with a link button after it, such as "Nota borrada." with "Deshacer": a notice
// that screen readers announce as it shows.
class NoticeRow final : public QWidget {
    Q_OBJECT
public:
    NoticeRow(const QString& text, const QString& action, QWidget* parent = nullptr);

    QPushButton* actionButton() const { return m_action; }

signals:
    void actionPressed();

private:
    QLabel* m_text;
    QPushButton* m_action;
};
