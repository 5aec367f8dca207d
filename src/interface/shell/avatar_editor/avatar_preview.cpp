/*
 * Plays one animation of a sprite sheet over a checkerboard and offers buttons to pick another.
 * The board holds the canvas, and the player draws on that canvas. choose() only records the name,
 * marks its button and emits animationChosen(); the player changes animation at the next
 * showSheet(), which reads the recorded name.
 */
#include "avatar_preview.h"

#include "mascot/sprite_canvas.h"
#include "shell/kit/form_look.h"
#include "shell/kit/look.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kSquare = 8;
const QColor kLightSquare{255, 255, 255, 16};

}  // namespace

// The square behind the character: light squares alternating with see-through ones, so the
// cut-out's edges show.
class AvatarPreview::Checkerboard final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int y = 0; y < height(); y += kSquare) {
            // Odd rows start one square in: row y = 0 paints x = 0, 16, 32 and row y = 8 paints x
            // = 8, 24, 40. The squares between stay unpainted.
            for (int x = (y / kSquare) % 2 * kSquare; x < width(); x += 2 * kSquare)
                painter.fillRect(x, y, kSquare, kSquare, kLightSquare);
        }
    }
};

AvatarPreview::AvatarPreview(Clock& clock, QWidget* parent)
    : QWidget(parent),
      m_board(new Checkerboard),
      m_canvas(new SpriteCanvas(m_board, SpriteCanvas::Backdrop::Parent)),
      m_player(*m_canvas, clock) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_board, 0, Qt::AlignHCenter);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, look::kChipsAbove, 0, 0);
    row->setSpacing(look::kChipGap);
    row->addStretch();
    const QList<std::pair<QString, QString>> animations{
        {u"Reposo"_s, u"idle"_s}, {u"Hablar"_s, u"talk"_s}, {u"Foco"_s, u"focus"_s}};
    for (const auto& [label, name] : animations) {
        auto* button = new QPushButton(label);
        button->setProperty("look", u"chip"_s);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, name] { choose(name); });
        row->addWidget(button);
        m_buttons.append({name, button});
    }
    row->addStretch();
    layout->addLayout(row);
    // Marks the default button. Nobody can be connected yet, so the signal emitted here goes
    // unheard.
    choose(m_animation);
}

// Stops the player while its canvas still exists; the child widgets are deleted later, by the
// QWidget destructor.
AvatarPreview::~AvatarPreview() {
    m_player.destroy();
}

// The player's scale depends on the side, so a new side shows the current sheet again, which
// restarts the animation.
void AvatarPreview::setSide(int side) {
    if (side == m_side)
        return;
    m_side = side;
    m_board->setFixedSize(side, side);
    m_canvas->setGeometry(0, 0, side, side);
    if (m_sheet)
        showSheet(m_sheet);
}

// The sheet must not be null. A frame size of zero or less is kept as the current sheet but not
// played, as the size is the divisor of the scale.
void AvatarPreview::showSheet(SheetPtr sheet) {
    m_sheet = std::move(sheet);
    const int frame = m_sheet->manifest.frameSize;
    if (frame <= 0)
        return;
    // Physical pixels per sheet pixel: a side of 160 at device ratio 2 with frames of 64 gives 5.
    m_player.setSheet(m_sheet, m_side * devicePixelRatioF() / frame);
    AnimationRequest request;
    request.name = m_animation;
    m_player.play(std::move(request));
}

void AvatarPreview::choose(const QString& name) {
    m_animation = name;
    for (const auto& [key, button] : m_buttons) {
        button->setProperty("on", key == name);
        // A style sheet rule that depends on a property is not applied again when the property
        // changes; unpolishing and polishing forces it.
        button->style()->unpolish(button);
        button->style()->polish(button);
    }
    emit animationChosen(name);
}
