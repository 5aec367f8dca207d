#include "panel_frame.h"

#include "look.h"
#include "panel_room.h"
#include "retire_widget.h"
#include "screen_order.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kSpriteGap = 24;

const char* const kTitleLook = "title";

}  // namespace

// Scrolls its content vertically, and asks for the content's full height so that the panel only
// scrolls when its height cap says so.
class PanelFrame::Body final : public QScrollArea {
public:
    explicit Body(QWidget* parent) : QScrollArea(parent) { look::makeVerticalScroller(*this); }

    QSize sizeHint() const override {
        const QWidget* content = widget();
        if (content == nullptr)
            return {0, 0};
        const QSize wanted = content->sizeHint().expandedTo(content->minimumSize());
        const int width = viewport()->width();
        const int height = content->hasHeightForWidth() && width > 0
                               ? content->heightForWidth(width)
                               : wanted.height();
        return {wanted.width(), height};
    }

protected:
    bool viewportEvent(QEvent* event) override {
        // The content's wanted size changed: so does the panel's.
        if (event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::viewportEvent(event);
    }
};

PanelFrame::PanelFrame(QWidget* parent)
    : BubbleFrame(parent),
      m_title(new QLabel(this)),
      m_back(new QPushButton(QStringLiteral("←"), this)),
      m_body(new Body(this)) {
    setBoxWidth(look::kPanelWidth);

    m_title->setProperty("look", QLatin1String(kTitleLook));
    m_title->setFont(look::font(look::kTitlePx, QFont::Bold));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setTextInteractionFlags(Qt::NoTextInteraction);
    m_title->setContextMenuPolicy(Qt::PreventContextMenu);
    m_back->setProperty("look", QStringLiteral("close"));
    m_back->setFont(look::font(look::kBackPx));
    m_back->setAccessibleName(QStringLiteral("Volver"));
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setFocusPolicy(Qt::TabFocus);
    m_back->setAutoDefault(true);
    m_back->setContextMenuPolicy(Qt::PreventContextMenu);
    connect(m_back, &QPushButton::clicked, this, &PanelFrame::backPressed);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, look::kPanelHeaderGap);
    header->addWidget(m_title, 1);
    header->addWidget(m_back);
    m_header = header;
    body()->addLayout(header);
    body()->addWidget(m_body, 1);
}

void PanelFrame::setTitle(const QString& title) {
    m_title->setText(title);
    m_title->setAccessibleName(title);
    setAccessibleName(title);
}

QString PanelFrame::title() const {
    return m_title->text();
}

void PanelFrame::setWide(bool wide) {
    setBoxWidth(wide ? look::kPanelWideWidth : look::kPanelWidth);
}

void PanelFrame::setContent(QWidget* content) {
    // The scroll area would delete the old content at once; a click in the menu or a bubble's
    // message may be replacing it.
    retireWidget(m_body->takeWidget());
    m_body->setWidget(content);
    if (content != nullptr) {
        // The scroll area gives its content a window-coloured fill; the bubble's shows through.
        content->setAutoFillBackground(false);
        // Tab goes from the back button, the header's one control, into the content.
        followScreenOrder(*content, m_back);
    }
    m_body->updateGeometry();
    tellRoom();
}

QWidget* PanelFrame::content() const {
    return m_body->widget();
}

int PanelFrame::heightCap(int windowHeight, qreal spriteSize, int under) {
    const qreal sprite = spriteSize > 0 ? spriteSize : look::kDefaultSpritePx;
    return std::max(0, static_cast<int>(std::floor(windowHeight - sprite - kSpriteGap - under)));
}

void PanelFrame::setHeightCap(int windowHeight, qreal spriteSize, int under) {
    m_boxCap = heightCap(windowHeight, spriteSize, under);
    setMaxBoxHeight(m_boxCap);
    tellRoom();
}

void PanelFrame::tellRoom() {
    auto* shaping = dynamic_cast<PanelRoom*>(content());
    if (shaping == nullptr || m_boxCap <= 0)
        return;
    const QMargins padding = body()->contentsMargins();
    shaping->setRoom(m_boxCap - padding.top() - padding.bottom() - m_header->sizeHint().height() -
                     std::max(0, body()->spacing()));
}
