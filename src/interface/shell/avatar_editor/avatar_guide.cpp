/*
 * Builds a foldable help panel: numbered steps, tips and a row of buttons that each put one prompt
 * on the clipboard. The constructor files each button and its normal label under the prompt's key.
 * A click goes to copy(), which finds the prompt by that key and calls showCopied() once the
 * clipboard is seen to hold the text. The label then changes for a while, with m_copied
 * remembering which button to put back when the timer fires.
 */
#include "avatar_guide.h"

#include "avatar/avatar_prompts.h"
#include "clock.h"
#include "shell/kit/accessible_roles.h"
#include "shell/kit/flow_layout.h"
#include "shell/kit/fold_button.h"
#include "shell/kit/form_look.h"
#include "shell/kit/look.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kListIndent = 18;
constexpr int kListAbove = 6;
constexpr int kStepGap = 4;

// A piece of a step, in bold or not.
struct Piece {
    // A view is enough because the pieces are string literals, which live as long as the program;
    // one made from a temporary QString would dangle.
    QStringView text;
    bool bold = false;
};

// One inner list per step, in reading order; the step numbers come from the position. Spaces
// between pieces have to be written in the pieces, as nothing is added when they are joined.
const QList<QList<Piece>> kSteps{
    {{u"Entra a "}, {u"aistudio.google.com", true}, {u" con tu cuenta de Google (es gratis)."}},
    {{u"Elige un modelo que cree imágenes: en la lista de modelos busca "},
     {u"Nano Banana", true},
     {u" o uno que diga"},
     {u" "},
     {u"Image", true},
     {u"."}},
    {{u"Imagen base:", true},
     {u" copia el prompt 1, cambia lo que está entre corchetes por tu personaje y envíalo. Si "
      u"quieres que se parezca a ti, a tu mascota o a un dibujo, adjunta la foto y agrega "
      u"\"basado en la foto\". Repite hasta que te guste y descárgala."}},
    {{u"Poses:", true},
     {u" en el mismo chat, adjunta la imagen base y envía el prompt 2 (ojos cerrados). "
      u"Descárgala. Haz lo mismo con el 3 (boca abierta) y, si quieres, el 4 (pose extra). "
      u"Siempre parte de la imagen base, no de la última pose."}},
    {{u"Sube las imágenes en la pestaña \"Etapa 1\" y ponle un nombre."}},
    {{u"Evoluciones (opcional):", true},
     {u" adjunta la imagen base de la etapa anterior y envía el prompt de evolución. Con esa "
      u"imagen nueva como base, repite los prompts 2, 3 y 4. Súbelas en la pestaña de esa etapa "
      u"(2 a 5). Las etapas que dejes vacías usan la anterior, más grande."}},
    {{u"Revisa cada etapa en la vista previa y toca \"Usar este avatar\"."}},
};

const QString kTips =
    u"Consejos: que el personaje salga entero y sin tocar los bordes. Que el fondo sea de un "
    u"color liso que el personaje no tenga (si es blanco, pide fondo verde). Si queda un borde "
    u"del fondo, sube la limpieza; si se borran partes del personaje, bájala."_s;

QString stepHtml(const QList<Piece>& pieces) {
    QString html;
    for (const Piece& piece : pieces) {
        // Escaped before the bold tags go around it, so quotes or angle brackets in a piece show
        // as typed and are not read as markup.
        const QString text = piece.text.toString().toHtmlEscaped();
        html += piece.bold ? u"<b>"_s + text + u"</b>"_s : text;
    }
    return html;
}

}  // namespace

AvatarGuide::AvatarGuide(Clock& clock, QWidget* parent)
    : QWidget(parent),
      m_title(new FoldButton(u"📖 Cómo crear tu avatar con Google AI Studio"_s)),
      m_body(new QWidget),
      m_copiedTimer(clock.createTimer()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kListAbove);
    m_title->setProperty("look", u"fold"_s);
    m_title->setCursor(Qt::PointingHandCursor);
    m_title->setAccessibleName(accessibleText(m_title->text()));
    connect(m_title, &QPushButton::toggled, m_body, &QWidget::setVisible);
    layout->addWidget(m_title);

    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(look::kSectionSpacing);
    auto* list = new QGridLayout;
    list->setContentsMargins(0, 0, 0, 0);
    list->setHorizontalSpacing(0);
    list->setVerticalSpacing(kStepGap);
    list->setColumnMinimumWidth(0, kListIndent);
    for (qsizetype i = 0; i < kSteps.size(); ++i) {
        const int row = static_cast<int>(i);
        // Row 0 reads "1."; the top alignment keeps the number beside the first line when a step
        // wraps.
        list->addWidget(look::plainLabel(u"%1."_s.arg(i + 1), {}, m_body), row, 0,
                        Qt::AlignTop | Qt::AlignLeft);
        QLabel* step = look::plainLabel({}, {}, m_body);
        step->setTextFormat(Qt::RichText);
        step->setText(stepHtml(kSteps[i]));
        step->setWordWrap(true);
        list->addWidget(step, row, 1);
    }
    list->setColumnStretch(1, 1);
    body->addLayout(list);
    QLabel* tips = look::plainLabel(kTips, u"hint"_s, m_body);
    tips->setWordWrap(true);
    body->addWidget(tips);

    auto* buttons = new QWidget(m_body);
    auto* flow = new FlowLayout(look::kChipGap, buttons);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const AvatarPrompt& prompt : avatarPrompts()) {
        const QString key = prompt.key.toString();
        const QString label = u"Copiar "_s + prompt.label.toString().toLower();
        auto* button = new QPushButton(label);
        button->setProperty("look", u"chip"_s);
        button->setCursor(Qt::PointingHandCursor);
        button->setAccessibleName(label);
        connect(button, &QPushButton::clicked, this, [this, key] { copy(key); });
        flow->addWidget(button);
        m_copy.insert(key, button);
        m_labels.insert(key, label);
    }
    body->addWidget(buttons);
    layout->addWidget(m_body);
    // The toggled signal fires on a change of state, not at the start, so the folded state is set
    // by hand.
    m_body->setVisible(false);
}

// Defined here because destroying the unique_ptr needs the complete Timer type, which the header
// only declares.
AvatarGuide::~AvatarGuide() = default;

bool AvatarGuide::isOpen() const {
    return m_title->isChecked();
}

// The key must come from avatarPrompts(), as the constructor's buttons ensure: the search result
// is used without comparing it to the end.
void AvatarGuide::copy(const QString& key) {
    const auto prompt = std::find_if(avatarPrompts().begin(), avatarPrompts().end(),
                                     [&](const AvatarPrompt& p) { return p.key == key; });
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(prompt->text);
    // The clipboard says nothing when it refuses: what it holds now tells.
    if (clipboard->text() == prompt->text)
        showCopied(key);
}

void AvatarGuide::showCopied(const QString& key) {
    // When prompt 2 is copied within 1.5 s of prompt 1, the first button gets its label back
    // before the second changes, so at most one button says "Copiado ✓" at a time.
    if (!m_copied.isEmpty())
        m_copy.value(m_copied)->setText(m_labels.value(m_copied));
    m_copied = key;
    m_copy.value(key)->setText(u"Copiado ✓"_s);
    m_copiedTimer->start(kCopiedMs, [this] {
        // Reads m_copied when it fires instead of capturing the key, so it restores the button
        // marked last; clearing it tells the next showCopied() that nothing needs restoring.
        m_copy.value(m_copied)->setText(m_labels.value(m_copied));
        m_copied.clear();
    });
}
