/*
 * Walks the user through linking a Google account by showing one of three forms: client
 * credentials, connect, or connected. Which one is up follows from m_status and m_changing, and
 * update() derives all visibility and enabling from the fields, so any code that changes them
 * calls it afterwards. The buttons that talk to the host go through run, which marks the section
 * busy, starts the request and shows its outcome. m_status is not touched by an action: it changes
 * only through setStatus, which listeners of changed are expected to lead to.
 */
#include "google_section.h"

#include "companion/google_error_text.h"
#include "shell/kit/flow_layout.h"
#include "shell/kit/form_look.h"
#include "shell/kit/look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kConnectedGreen{0x7b, 0xe0, 0x8a};

QPushButton* button(const QString& text, const QString& lookName, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setProperty("look", lookName);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Adds the caption, the gaps and the edit to `layout` in reading order, so the order of calls is
// the order on screen. The caption doubles as the accessible name, since the label is not tied to
// the edit as a buddy.
QLineEdit* field(const QString& label, QVBoxLayout* layout, QWidget* parent) {
    layout->addSpacing(look::kFieldAbove);
    layout->addWidget(look::plainLabel(label, u"term"_s, parent));
    layout->addSpacing(look::kFieldLabelGap);
    auto* edit = new QLineEdit(parent);
    edit->setAccessibleName(label);
    // Nothing to predict or remember in a client's credentials.
    edit->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase |
                              Qt::ImhSensitiveData);
    layout->addWidget(edit);
    return edit;
}

// A row of buttons that wraps when the section is too narrow for them.
FlowLayout* chips(QVBoxLayout* layout, QWidget* parent) {
    layout->addSpacing(look::kChipsAbove);
    auto* row = new QWidget(parent);
    auto* flow = new FlowLayout(look::kChipGap, row);
    flow->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(row);
    return flow;
}

}  // namespace

// The three forms are all built once and kept; switching between them only hides and shows, so
// text typed into the client form survives a switch.
GoogleSection::GoogleSection(HostClient& host, QWidget* parent)
    : QWidget(parent),
      m_host(host),
      m_clientForm(new QWidget(this)),
      m_connectedForm(new QWidget(this)),
      m_connectForm(new QWidget(this)),
      m_message(look::plainLabel({}, u"hint"_s, this)) {
    auto* client = new QVBoxLayout(m_clientForm);
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    QLabel* hint = look::plainLabel(
        u"Pega el cliente OAuth tipo \"App de escritorio\" de Google Cloud (pasos en el README)."_s,
        u"hint"_s, m_clientForm);
    hint->setWordWrap(true);
    client->addWidget(hint);
    m_id = field(u"Client ID"_s, client, m_clientForm);
    m_secret = field(u"Client secret"_s, client, m_clientForm);
    m_secret->setEchoMode(QLineEdit::Password);
    FlowLayout* clientButtons = chips(client, m_clientForm);
    m_save = button(u"Guardar"_s, u"chip"_s, m_clientForm);
    m_cancel = button(u"Cancelar"_s, u"chip"_s, m_clientForm);
    clientButtons->addWidget(m_save);
    clientButtons->addWidget(m_cancel);

    auto* connected = new QHBoxLayout(m_connectedForm);
    connected->setContentsMargins(0, look::kChipsAbove, 0, 0);
    QLabel* yes = look::plainLabel(u"Conectado ✓"_s, {}, m_connectedForm);
    yes->setStyleSheet(u"color: %1;"_s.arg(kConnectedGreen.name()));
    m_disconnect = button(u"Desconectar"_s, u"link"_s, m_connectedForm);
    connected->addWidget(yes);
    connected->addWidget(m_disconnect);
    connected->addStretch();

    auto* connect = new QVBoxLayout(m_connectForm);
    connect->setContentsMargins(0, 0, 0, 0);
    FlowLayout* connectButtons = chips(connect, m_connectForm);
    m_connect = button(u"Conectar con Google"_s, u"chip"_s, m_connectForm);
    m_change = button(u"Cambiar credenciales"_s, u"chip"_s, m_connectForm);
    connectButtons->addWidget(m_connect);
    connectButtons->addWidget(m_change);

    m_message->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_clientForm);
    layout->addWidget(m_connectedForm);
    layout->addWidget(m_connectForm);
    layout->addSpacing(look::kFieldLabelGap);
    layout->addWidget(m_message);

    // Qualified because the local layout named connect hides QObject::connect in this constructor.
    // The slot is this class's own update(), which decides whether there is enough text to save.
    QObject::connect(m_id, &QLineEdit::textChanged, this, &GoogleSection::update);
    QObject::connect(m_secret, &QLineEdit::textChanged, this, &GoogleSection::update);
    QObject::connect(m_save, &QPushButton::clicked, this, [this] {
        const QString id = m_id->text();
        const QString secret = m_secret->text();
        // The texts are copied into the action, so later typing cannot change what is sent.
        run(
            [this, id, secret](CommandDone done) {
                m_host.googleSetClient(id, secret, this, [this, done](const Result<Nothing>& set) {
                    // On an error the fields keep their text, so the user can correct it. On
                    // success they are emptied and m_changing dropped before done, because done
                    // refreshes the forms. After a first client is saved, the form still stays up
                    // until setStatus brings a status with hasClient.
                    if (!set.isError()) {
                        m_id->clear();
                        m_secret->clear();
                        m_changing = false;
                    }
                    done(set);
                });
            },
            {}, u"Credenciales guardadas. Ahora conecta tu cuenta."_s);
    });
    // Only leaves the change mode: with a stored client in the status, the form for the connection
    // state comes back.
    QObject::connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_changing = false;
        update();
    });
    QObject::connect(m_change, &QPushButton::clicked, this, [this] {
        m_changing = true;
        update();
    });
    // The pending text stays up while the request runs, telling the user to go on in the browser.
    QObject::connect(m_connect, &QPushButton::clicked, this, [this] {
        run([this](CommandDone done) { m_host.googleConnect(this, std::move(done)); },
            u"Inicia sesión en el navegador…"_s, u"¡Conectado! Ya puedes ver tu Agenda."_s);
    });
    QObject::connect(m_disconnect, &QPushButton::clicked, this, [this] {
        run([this](CommandDone done) { m_host.googleDisconnect(this, std::move(done)); }, {},
            u"Cuenta desconectada."_s);
    });
    update();
}

void GoogleSection::setStatus(const std::optional<GoogleStatus>& status) {
    m_status = status;
    update();
}

QString GoogleSection::message() const {
    return m_message->text();
}

// `action` has to call the `done` it is given exactly once: without that call the section stays
// busy and its action buttons disabled. Busy is set before the action starts, so an answer that
// arrives at once still leaves the section idle.
void GoogleSection::run(const Action& action, const QString& pending, const QString& success) {
    m_busy = true;
    m_message->setText(pending);
    update();
    action([this, success](const Result<Nothing>& outcome) {
        m_message->setText(outcome.isError() ? googleErrorText(outcome.error()) : success);
        m_busy = false;
        update();
        // Emitted last, so a listener that calls setStatus straight away finds the section idle,
        // with the success text already in place.
        if (!outcome.isError())
            emit changed();
    });
}

// Hides QWidget::update and does not ask for a repaint; it sets the state of the child widgets.
void GoogleSection::update() {
    // Without a status the client form is shown. When `client` is false there is a status, which
    // is what lets the two lines for the other forms read m_status->connected. A change in
    // progress wins over both.
    const bool client = !m_status || !m_status->hasClient || m_changing;
    m_clientForm->setVisible(client);
    m_connectedForm->setVisible(!client && m_status->connected);
    m_connectForm->setVisible(!client && !m_status->connected);
    m_cancel->setVisible(m_changing);
    // Disabling the button that has the keyboard focus makes Qt move the focus away, so the
    // enabling is done through m_focusReturn, which is told whether an action is running.
    m_focusReturn.apply(m_busy, [this] {
        m_save->setEnabled(!m_busy && !m_id->text().trimmed().isEmpty() &&
                           !m_secret->text().trimmed().isEmpty());
        m_disconnect->setEnabled(!m_busy);
        m_connect->setEnabled(!m_busy);
        m_change->setEnabled(!m_busy);
    });
    // An empty label is hidden so it takes no height in the column.
    m_message->setVisible(!m_message->text().isEmpty());
}
