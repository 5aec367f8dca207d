// What the agenda panel and the Google settings section show, offscreen.

#include "command_bridge.h"
#include "host_client.h"
#include "shell/action_button.h"
#include "shell/agenda_panel.h"
#include "shell/google_section.h"
#include "wait_until.h"

#include <QAccessible>
#include <QDateTime>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

qint64 at(int h, int min) {
    return QDateTime(QDate(2025, 3, 10), QTime(h, min)).toMSecsSinceEpoch();
}

const QLabel* labelWith(const QWidget& widget, const QString& text) {
    for (const QLabel* label : widget.findChildren<QLabel*>())
        if (label->text() == text)
            return label;
    return nullptr;
}

QString accessibleName(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

TEST(AgendaPanelTest, ShowsTheDayAsPlainText) {
    AgendaPanel panel;
    panel.setAgendaState(GoogleStatus{true, false}, {}, {}, false, at(8, 0));
    QStringList disconnected = panel.texts();
    disconnected.sort();
    EXPECT_EQ(disconnected,
              QStringList({u"Conecta tu cuenta de Google para ver tus eventos y tareas."_s,
                           u"Ir a Ajustes"_s}));

    panel.setAgendaState(GoogleStatus{true, true}, {}, {}, true, at(8, 0));
    EXPECT_TRUE(panel.texts().contains(u"📅 Hoy"_s));
    EXPECT_TRUE(panel.texts().contains(u"✅ Tareas"_s));
    EXPECT_FALSE(panel.texts().contains(u"Sin eventos hoy."_s));
    EXPECT_EQ(panel.refreshButton()->text(), u"Actualizando…"_s);
    EXPECT_EQ(accessibleName(panel.refreshButton()), u"Actualizando…"_s)
        << "a screen reader hears the label the button shows";
    EXPECT_FALSE(panel.refreshButton()->isEnabled());

    Agenda agenda;
    agenda.events = {{u"a"_s, u"Feriado"_s, at(0, 0), true},
                     {u"b"_s, u"<b>Dentista</b>"_s, at(7, 5), false},
                     {u"c"_s, u"Cena"_s, at(21, 0), false}};
    agenda.tasks = {{u"t"_s, u"Llamar"_s, u"2025-03-09"_s}, {u"u"_s, u"Pagar"_s, u"2025-03-11"_s}};
    agenda.updatedAt = at(8, 0);
    panel.setAgendaState(GoogleStatus{true, true}, agenda, u"Sin conexión con Google."_s, false,
                         at(8, 0));
    const QStringList texts = panel.texts();
    for (const QString& text :
         {u"Todo el día"_s, u"Feriado"_s, u"07:05"_s, u"<b>Dentista</b>"_s, u"21:00"_s,
          u"Vencidas"_s, u"Llamar"_s, u"Mañana"_s, u"Pagar"_s, u"Sin conexión con Google."_s,
          u"Actualizar"_s, u"Actualizado 08:00"_s})
        EXPECT_TRUE(texts.contains(text)) << text.toStdString();
    EXPECT_FALSE(texts.contains(u"Hoy"_s));
    EXPECT_EQ(labelWith(panel, u"<b>Dentista</b>"_s)->textFormat(), Qt::PlainText);
    EXPECT_TRUE(labelWith(panel, u"<b>Dentista</b>"_s)->font().strikeOut());
    EXPECT_FALSE(labelWith(panel, u"Cena"_s)->font().strikeOut());
    EXPECT_FALSE(labelWith(panel, u"Feriado"_s)->font().strikeOut());
    EXPECT_TRUE(labelWith(panel, u"Vencidas"_s)->styleSheet().contains(u"#ff6b8a"_s));
    EXPECT_TRUE(panel.refreshButton()->isEnabled());

    panel.setAgendaState(GoogleStatus{true, true}, Agenda{}, {}, false, at(8, 0));
    EXPECT_TRUE(panel.texts().contains(u"Sin eventos hoy."_s));
    EXPECT_TRUE(panel.texts().contains(u"Nada pendiente para hoy ni mañana."_s));
}

class GoogleSectionTest : public ::testing::Test {
protected:
    GoogleSectionTest() {
        for (const QString& name :
             {u"google_set_client"_s, u"google_connect"_s, u"google_disconnect"_s}) {
            const bool withClient = name == u"google_set_client"_s;
            QList<ArgumentSpec> arguments;
            if (withClient)
                arguments = {Argument<QString>{u"id"_s}, Argument<QString>{u"secret"_s}};
            bridge.addAsyncCommand(name, arguments,
                                   [this, name](const CommandArguments&, CommandReply reply) {
                                       calls.append(name);
                                       pending = std::move(reply);
                                   });
        }
        QObject::connect(&section, &GoogleSection::changed, &section, [this] { ++changes; });
    }
    void answer(const CommandResult& result) { std::exchange(pending, nullptr)(result); }

    CommandBridge bridge;
    HostClient host{bridge};
    GoogleSection section{host};
    QStringList calls;
    CommandReply pending;
    int changes = 0;
};

TEST_F(GoogleSectionTest, ThreeFormsAndOneActionAtATime) {
    section.setStatus(GoogleStatus{false, false});
    EXPECT_FALSE(section.saveButton()->isEnabled());
    EXPECT_FALSE(section.cancelButton()->isVisibleTo(&section));
    EXPECT_EQ(section.secretField()->echoMode(), QLineEdit::Password);
    section.idField()->setText(u"id"_s);
    section.secretField()->setText(u"   "_s);
    EXPECT_FALSE(section.saveButton()->isEnabled());
    section.secretField()->setText(u"secret"_s);
    section.saveButton()->click();
    EXPECT_FALSE(section.saveButton()->isEnabled());
    answer(CommandResult::value());
    EXPECT_EQ(section.message(), u"Credenciales guardadas. Ahora conecta tu cuenta."_s);
    EXPECT_EQ(section.idField()->text(), u""_s);
    EXPECT_EQ(changes, 1);

    section.setStatus(GoogleStatus{true, false});
    EXPECT_FALSE(section.saveButton()->isVisibleTo(&section));
    section.connectButton()->click();
    EXPECT_EQ(section.message(), u"Inicia sesión en el navegador…"_s);
    EXPECT_FALSE(section.connectButton()->isEnabled());
    EXPECT_FALSE(section.changeButton()->isEnabled());
    answer(CommandResult::error(u"google_denied: access_denied"_s));
    EXPECT_EQ(section.message(), u"No se dio permiso en Google."_s);
    EXPECT_TRUE(section.connectButton()->isEnabled());
    EXPECT_EQ(changes, 1);

    section.changeButton()->click();
    EXPECT_TRUE(section.cancelButton()->isVisibleTo(&section));
    section.cancelButton()->click();
    EXPECT_TRUE(section.connectButton()->isVisibleTo(&section));

    section.setStatus(GoogleStatus{true, true});
    EXPECT_TRUE(section.disconnectButton()->isVisibleTo(&section));
    section.disconnectButton()->click();
    answer(CommandResult::value());
    EXPECT_EQ(section.message(), u"Cuenta desconectada."_s);
    EXPECT_EQ(calls,
              QStringList({u"google_set_client"_s, u"google_connect"_s, u"google_disconnect"_s}));
}

}  // namespace
