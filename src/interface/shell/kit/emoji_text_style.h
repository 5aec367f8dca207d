#pragma once

#include <QProxyStyle>

// The application's style: the platform's own, except that the texts of controls take the emoji
// they ask for as pictures (⚙️) from the colour emoji font.
class EmojiTextStyle final : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                      bool enabled, const QString& text,
                      QPalette::ColorRole textRole = QPalette::NoRole) const override;
};
