/*
 * Builds the row for one note from its record and the current time. Nothing here updates the row
 * afterwards, so a changed note needs a new one. Presses go straight on to doneToggled,
 * remindPressed and deletePressed. The text and the reminder button paint themselves, the one to
 * wrap long words and the other to turn an emoji grey, and a note that is done is struck through
 * and loses its reminder controls.
 */
#include "note_row.h"

#include "companion/note_times.h"
#include "notes_look.h"
#include "shell/kit/look.h"
#include "shell/kit/wrapped_paragraph.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

// The note's text, wrapped between words; only a word longer than the line is broken, so that it
// never widens the panel. Always plain text.
class NoteRow::WrappedText final : public QWidget {
public:
    WrappedText(const QString& text, bool done, QWidget* parent) : QWidget(parent), m_text(text) {
        QFont textFont = look::font();
        textFont.setStrikeOut(done);
        // Measuring and painting both read font(), so a font set on the widget keeps the height in
        // agreement with what is drawn.
        setFont(textFont);
        m_colour = done ? look::kMuted : look::kText;
        setAccessibleName(text);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // A narrower row wraps the text into more lines, so the layout has to settle the width
        // first and then ask for the height.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    const QString& text() const { return m_text; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        return wrapped_paragraph::height(font(), m_text, width);
    }
    QSize sizeHint() const override {
        // Half the panel is only a starting figure: the Expanding policy lets the text take more,
        // and heightForWidth answers for the width it really gets.
        return {look::kPanelWidth / 2, heightForWidth(look::kPanelWidth / 2)};
    }
    // A least width of 1 keeps a long word from forcing the row wider; the height leaves room for
    // one line.
    QSize minimumSizeHint() const override { return {1, fontMetrics().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(m_colour);
        wrapped_paragraph::paint(painter, rect(), m_text);
    }

private:
    QString m_text;
    QColor m_colour;
};

// "⏰": dimmed and grey while the note has no reminder, at full colour when it has one or under
// the mouse.
class NoteRow::ReminderButton final : public QPushButton {
public:
    ReminderButton(bool set, const QString& noteText, QWidget* parent)
        : QPushButton(QStringLiteral("⏰"), parent), m_set(set) {
        setFont(look::font());
        setAccessibleName(QStringLiteral("Recordarme: ") + noteText);
        setToolTip(QStringLiteral("Recordarme"));
        setCursor(Qt::PointingHandCursor);
        setContextMenuPolicy(Qt::PreventContextMenu);
    }

    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text()) + 2, metrics.height()};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Keyboard focus counts like the mouse, so a button reached with Tab shows at full colour
        // too.
        const bool dim = !m_set && !underMouse() && !hasFocus();
        const qreal ratio = devicePixelRatioF();
        // Made in device pixels to stay sharp: a button of 20 by 18 at a ratio of 2 gets an image
        // of 40 by 36, still drawn on in the button's own coordinates.
        QImage glyph(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        glyph.setDevicePixelRatio(ratio);
        // A new QImage holds undefined pixels; cleared, its alpha is above zero only where the
        // glyph is drawn.
        glyph.fill(Qt::transparent);
        {
            // The inner block ends this painter, so the drawing is finished before the image is
            // converted or drawn.
            QPainter painter(&glyph);
            painter.setFont(font());
            painter.setPen(look::kText);
            painter.drawText(rect(), Qt::AlignCenter, text());
        }
        QPainter painter(this);
        // A colour emoji ignores the pen, so a grey pen would not do; its shape is cut out of
        // plain grey instead.
        if (dim) {
            // Grey keeps the glyph's shape in its alpha.
            const QImage alpha = glyph.convertToFormat(QImage::Format_Alpha8);
            QImage grey(glyph.size(), QImage::Format_ARGB32_Premultiplied);
            grey.setDevicePixelRatio(ratio);
            grey.fill(QColor(Qt::gray));
            QPainter mask(&grey);
            // DestinationIn keeps the grey in proportion to the glyph's alpha: none of it where
            // alpha is 0, about half at 128, all at 255.
            mask.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            mask.drawImage(0, 0, alpha);
            // Ends the painting on grey before the image is itself drawn on the button.
            mask.end();
            painter.setOpacity(notes_look::kDimReminderOpacity);
            painter.drawImage(0, 0, grey);
        } else {
            painter.drawImage(0, 0, glyph);
        }
    }
    void enterEvent(QEnterEvent* event) override {
        QPushButton::enterEvent(event);
        // The look depends on underMouse(), so it has to be painted again as the mouse comes, and
        // likewise as it leaves.
        update();
    }
    void leaveEvent(QEvent* event) override {
        QPushButton::leaveEvent(event);
        update();
    }

private:
    bool m_set;
};

NoteRow::NoteRow(const NoteRecord& note, qint64 nowMs, QWidget* parent)
    : QWidget(parent),
      m_note(note),
      m_done(new QCheckBox(this)),
      m_text(new WrappedText(note.text, note.done, this)),
      m_delete(new QPushButton(QStringLiteral("×"), this)) {
    setContextMenuPolicy(Qt::PreventContextMenu);
    m_done->setChecked(note.done);
    // Each control names its note: a screen reader going from control to control hears which.
    m_done->setAccessibleName(QStringLiteral("Terminada: ") + note.text);
    m_done->setCursor(Qt::PointingHandCursor);
    // clicked, unlike toggled, is not emitted by setChecked, so setting the box from code sends
    // nothing on.
    connect(m_done, &QCheckBox::clicked, this, &NoteRow::doneToggled);

    const notes_look::NoteTag& tag = notes_look::tagOf(note.tag);
    auto* square = new QLabel(this);
    square->setFixedSize(notes_look::kTagSquare, notes_look::kTagSquare);
    square->setStyleSheet(QStringLiteral("background: %1;").arg(tag.colour.name()));
    // The square shows the tag by colour alone; the label is put into words here and in the
    // accessible name.
    square->setToolTip(tag.label);
    square->setAccessibleName(QStringLiteral("Etiqueta: ") + tag.label);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    texts->addWidget(m_text);
    // A done note may still carry a reminder time, but shows none. The wording is reckoned from
    // nowMs once and does not move on while the row lives.
    if (note.remindAt && !note.done) {
        m_reminder =
            look::plainLabel(QStringLiteral("⏰ ") + reminderTimeText(*note.remindAt, nowMs),
                             QStringLiteral("reminder"), this);
        m_reminder->setFont(look::font(look::kSmallPx));
        m_reminder->setAccessibleName(QStringLiteral("Recordatorio: ") +
                                      reminderTimeText(*note.remindAt, nowMs));
        texts->addWidget(m_reminder);
    }

    m_delete->setProperty("look", QStringLiteral("delete"));
    m_delete->setAccessibleName(QStringLiteral("Borrar: ") + note.text);
    m_delete->setCursor(Qt::PointingHandCursor);
    m_delete->setContextMenuPolicy(Qt::PreventContextMenu);
    connect(m_delete, &QPushButton::clicked, this, &NoteRow::deletePressed);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, notes_look::kRowMargin, 0, notes_look::kRowMargin);
    row->setSpacing(notes_look::kRowGap);
    // Aligned to the top, so the controls stay by the first line when the text wraps.
    row->addWidget(m_done, 0, Qt::AlignTop);
    row->addWidget(square, 0, Qt::AlignTop | Qt::AlignHCenter);
    // Only the texts stretch, which pushes the buttons to the right edge.
    row->addLayout(texts, 1);
    // A done note gets no reminder button, so whoever asks control for Control::Remind has to
    // allow for there being none.
    if (!note.done) {
        m_remind = new ReminderButton(note.remindAt.has_value(), note.text, this);
        connect(m_remind, &QPushButton::clicked, this, &NoteRow::remindPressed);
        row->addWidget(m_remind, 0, Qt::AlignTop);
    }
    row->addWidget(m_delete, 0, Qt::AlignTop);
}

QString NoteRow::shownText() const {
    return m_text->text();
}

QWidget* NoteRow::control(Control control) const {
    switch (control) {
        case Control::Done:
            return m_done;
        case Control::Remind:
            return m_remind;
        case Control::Delete:
            return m_delete;
    }
    // Reached only by a value that is none of the cases above.
    return nullptr;
}
