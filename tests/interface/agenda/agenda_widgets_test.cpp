// What the agenda panel and the Google settings section show, offscreen.

#include "command_bridge.h"
#include "find_by_name.h"
#include "host_client.h"
#include "shell/kit/action_button.h"
#include "shell/panels/agenda_list.h"
#include "shell/panels/agenda_panel.h"
#include "shell/settings/google_section.h"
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

// Every time lies on 2025-03-10, local time, so tasks due on the 9th are overdue and those of the
// 11th are for tomorrow.
qint64 at(int h, int min) {
    return QDateTime(QDate(2025, 3, 10), QTime(h, min)).toMSecsSinceEpoch();
}

// The kind of the agenda line whose title is `title`.
std::optional<AgendaList::Kind> kindOf(const AgendaPanel& panel, const QString& title) {
    // The list is found by its accessible name and read through its model, row by row. The first
    // line with the title wins; a title on no line gives nullopt, which fails a comparison with
    // any kind.
    const QAbstractItemModel* lines =
        findByAccessibleName<AgendaList>(&panel, u"Eventos y tareas"_s)->model();
    for (int row = 0; row < lines->rowCount(); ++row) {
        const QModelIndex index = lines->index(row, 0);
        if (index.data(AgendaList::kTitleRole).toString() == title)
            return static_cast<AgendaList::Kind>(index.data(AgendaList::kKindRole).toInt());
    }
    return std::nullopt;
}

// Asks the accessibility interface, as a screen reader would, instead of reading the widget's own
// accessibleName property, which may be empty while a name is still derived from the button's
// text.
QString accessibleName(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

TEST(AgendaPanelTest, ShowsTheDayAsPlainText) {
    AgendaPanel panel;
    panel.setAgendaState(GoogleStatus{true, false}, {}, {}, false, at(8, 0));
    // Sorted because only the set of texts matters here, not the order in which the panel lists
    // them.
    QStringList disconnected = panel.texts();
    disconnected.sort();
    EXPECT_EQ(disconnected,
              QStringList({u"Conecta tu cuenta de Google para ver tus eventos y tareas."_s,
                           u"Ir a Ajustes"_s}));

    // Connected and loading, but with no agenda yet: the headings are there, while "Sin eventos
    // hoy." must wait, since nothing is known about the day.
    panel.setAgendaState(GoogleStatus{true, true}, {}, {}, true, at(8, 0));
    EXPECT_TRUE(panel.texts().contains(u"📅 Hoy"_s));
    EXPECT_TRUE(panel.texts().contains(u"✅ Tareas"_s));
    EXPECT_FALSE(panel.texts().contains(u"Sin eventos hoy."_s));
    // The pointer is kept for a later check. Once the read ends the label changes, and a lookup by
    // this name would no longer find the button.
    ActionButton* refresh = findByAccessibleName<ActionButton>(&panel, u"Actualizando…"_s);
    EXPECT_EQ(refresh->text(), u"Actualizando…"_s);
    EXPECT_EQ(accessibleName(refresh), u"Actualizando…"_s)
        << "a screen reader hears the label the button shows";
    EXPECT_FALSE(refresh->isEnabled());

    Agenda agenda;
    agenda.events = {{u"a"_s, u"Feriado"_s, at(0, 0), true},
                     {u"b"_s, u"<b>Dentista</b>"_s, at(7, 5), false},
                     {u"c"_s, u"Cena"_s, at(21, 0), false}};
    agenda.tasks = {{u"t"_s, u"Llamar"_s, u"2025-03-09"_s}, {u"u"_s, u"Pagar"_s, u"2025-03-11"_s}};
    agenda.updatedAt = at(8, 0);
    // An agenda and an error are passed together, as after a failed read that leaves the last
    // agenda in place; both must show. The title with tags must appear letter for letter, not as
    // bold text.
    panel.setAgendaState(GoogleStatus{true, true}, agenda, u"Sin conexión con Google."_s, false,
                         at(8, 0));
    const QStringList texts = panel.texts();
    for (const QString& text :
         {u"Todo el día"_s, u"Feriado"_s, u"07:05"_s, u"<b>Dentista</b>"_s, u"21:00"_s,
          u"Vencidas"_s, u"Llamar"_s, u"Mañana"_s, u"Pagar"_s, u"Sin conexión con Google."_s,
          u"Actualizar"_s, u"Actualizado 08:00"_s})
        EXPECT_TRUE(texts.contains(text)) << text.toStdString();
    // No task is due on the 10th, so that group has no heading. The events heading does not match,
    // because contains compares whole entries and that one begins with an emoji.
    EXPECT_FALSE(texts.contains(u"Hoy"_s));
    // Struck out once begun; "Vencidas" in the danger colour.
    EXPECT_EQ(kindOf(panel, u"<b>Dentista</b>"_s), AgendaList::Kind::PastRow);
    EXPECT_EQ(kindOf(panel, u"Cena"_s), AgendaList::Kind::Row);
    // This event starts at 00:00, before the current 8:00, yet it is not past because it lasts all
    // day.
    EXPECT_EQ(kindOf(panel, u"Feriado"_s), AgendaList::Kind::Row);
    EXPECT_EQ(kindOf(panel, u"Vencidas"_s), AgendaList::Kind::OverdueTitle);
    EXPECT_TRUE(refresh->isEnabled());

    // A read starting or ending leaves the lines as they are; a later minute that begins an event
    // makes them again.
    const QPersistentModelIndex first =
        findByAccessibleName<AgendaList>(&panel, u"Eventos y tareas"_s)->model()->index(1, 0);
    // A persistent index turns invalid when its row is removed or the model is reset, so it shows
    // whether the lines were made again. Between 8:00 and 8:30 no event begins: 07:05 is already
    // past and 21:00 still ahead. At 21:01 "Cena" has begun.
    panel.setAgendaState(GoogleStatus{true, true}, agenda, {}, true, at(8, 0));
    panel.setAgendaState(GoogleStatus{true, true}, agenda, {}, false, at(8, 30));
    EXPECT_TRUE(first.isValid());
    panel.setAgendaState(GoogleStatus{true, true}, agenda, {}, false, at(21, 1));
    EXPECT_FALSE(first.isValid());
    EXPECT_EQ(kindOf(panel, u"Cena"_s), AgendaList::Kind::PastRow);

    // An agenda that is present but empty, unlike the absent one above, is a finished read, so
    // both empty texts appear.
    panel.setAgendaState(GoogleStatus{true, true}, Agenda{}, {}, false, at(8, 0));
    EXPECT_TRUE(panel.texts().contains(u"Sin eventos hoy."_s));
    EXPECT_TRUE(panel.texts().contains(u"Nada pendiente para hoy ni mañana."_s));
}

// A read keeps at most 100 events and 200 tasks; the rest are counted, for the panel's last line
// and for the number of tasks due.
TEST(AgendaPanelTest, WhatAReadDoesNotKeepIsSummedUp) {
    // One event more than is kept, so the summary needs its singular form.
    QList<AgendaEvent> events;
    for (int i = 0; i < 101; ++i)
        events.append({u"e%1"_s.arg(i), u"Evento %1"_s.arg(i), at(9, 0), false});
    QList<AgendaTask> tasks;
    for (int i = 0; i < 2140; ++i)
        tasks.append(
            {u"t%1"_s.arg(i), u"Tarea %1"_s.arg(i), i < 2000 ? u"2025-03-10"_s : u"2025-03-11"_s});
    const Agenda agenda = keptAgenda(events, tasks, at(8, 0));
    EXPECT_EQ(agenda.events.size(), 100);
    EXPECT_EQ(agenda.tasks.size(), 200);
    // The counts cover the tasks that were not kept as well. They add up by day: 2000 are due by
    // the 10th, and the 140 of the 11th make 2140.
    EXPECT_EQ(tasksDueBy(agenda, u"2025-03-10"_s), 2000);
    EXPECT_EQ(tasksDueBy(agenda, u"2025-03-11"_s), 2140);

    AgendaPanel panel;
    panel.setAgendaState(GoogleStatus{true, true}, agenda, {}, false, at(8, 0));
    const QStringList texts = panel.texts();
    EXPECT_TRUE(texts.contains(u"y 1 evento más"_s));
    // 2140 tasks less the 200 kept leaves 1940, written with a no-break space between the
    // thousands.
    EXPECT_TRUE(texts.contains(u"y 1\u00a0940 tareas más"_s));
    // Numbering starts at 0, so the kept tasks are 0 to 199 and this is the first one left out.
    EXPECT_FALSE(texts.contains(u"Tarea 200"_s));
}

// Runs the section against a real command bridge whose three commands only note their name and
// hold on to the reply. A test can thus look at the section while a command is under way, then end
// it with answer().
class GoogleSectionTest : public ::testing::Test {
protected:
    GoogleSectionTest() {
        for (const QString& name :
             {u"google_set_client"_s, u"google_connect"_s, u"google_disconnect"_s}) {
            // Only this command is declared with arguments; the other two take none.
            const bool withClient = name == u"google_set_client"_s;
            QList<ArgumentSpec> arguments;
            if (withClient)
                arguments = {Argument<QString>{u"id"_s}, Argument<QString>{u"secret"_s}};
            bridge.addAsyncCommand(name, arguments,
                                   [this, name](const CommandArguments&, CommandReply reply) {
                                       calls.append(name);
                                       // There is one slot, so each call has to be answered before
                                       // the next one is made.
                                       pending = std::move(reply);
                                   });
        }
        QObject::connect(&section, &GoogleSection::changed, &section, [this] { ++changes; });
    }
    // Empties the slot before the reply runs, so a command started from within the reply can store
    // its own. A call must be waiting.
    void answer(const CommandResult& result) { std::exchange(pending, nullptr)(result); }
    template <typename W = QPushButton>
    W* named(const QString& name) {
        return findByAccessibleName<W>(&section, name);
    }

    // The order of these members matters: the host is built on the bridge and the section on the
    // host, and they are destroyed in reverse.
    CommandBridge bridge;
    HostClient host{bridge};
    GoogleSection section{host};
    QStringList calls;
    CommandReply pending;
    int changes = 0;
};

TEST_F(GoogleSectionTest, ThreeFormsAndOneActionAtATime) {
    section.setStatus(GoogleStatus{false, false});
    EXPECT_FALSE(named(u"Guardar"_s)->isEnabled());
    // The section itself is never shown, so isVisible() would be false for every child.
    // isVisibleTo() tells whether the button would appear if the section did.
    EXPECT_FALSE(named(u"Cancelar"_s)->isVisibleTo(&section));
    EXPECT_EQ(named<QLineEdit>(u"Client secret"_s)->echoMode(), QLineEdit::Password);
    named<QLineEdit>(u"Client ID"_s)->setText(u"id"_s);
    named<QLineEdit>(u"Client secret"_s)->setText(u"   "_s);
    // A secret made only of spaces counts as empty.
    EXPECT_FALSE(named(u"Guardar"_s)->isEnabled());
    named<QLineEdit>(u"Client secret"_s)->setText(u"secret"_s);
    named(u"Guardar"_s)->click();
    // The button stays off until the answer arrives, so a second click cannot send the credentials
    // twice.
    EXPECT_FALSE(named(u"Guardar"_s)->isEnabled());
    answer(CommandResult::value());
    EXPECT_EQ(section.message(), u"Credenciales guardadas. Ahora conecta tu cuenta."_s);
    EXPECT_EQ(named<QLineEdit>(u"Client ID"_s)->text(), u""_s);
    EXPECT_EQ(changes, 1);

    // The test plays the owner's part here: after a change it passes the new status in, and that
    // selects the form.
    section.setStatus(GoogleStatus{true, false});
    EXPECT_FALSE(named(u"Guardar"_s)->isVisibleTo(&section));
    named(u"Conectar con Google"_s)->click();
    EXPECT_EQ(section.message(), u"Inicia sesión en el navegador…"_s);
    EXPECT_FALSE(named(u"Conectar con Google"_s)->isEnabled());
    EXPECT_FALSE(named(u"Cambiar credenciales"_s)->isEnabled());
    answer(CommandResult::error(u"google_denied: access_denied"_s));
    EXPECT_EQ(section.message(), u"No se dio permiso en Google."_s);
    EXPECT_TRUE(named(u"Conectar con Google"_s)->isEnabled());
    // A refused connection changes nothing, so the count stays at the one from saving the
    // credentials.
    EXPECT_EQ(changes, 1);

    // This brings back the credentials form, now with a way out, which it lacked while no client
    // was stored.
    named(u"Cambiar credenciales"_s)->click();
    EXPECT_TRUE(named(u"Cancelar"_s)->isVisibleTo(&section));
    named(u"Cancelar"_s)->click();
    EXPECT_TRUE(named(u"Conectar con Google"_s)->isVisibleTo(&section));

    section.setStatus(GoogleStatus{true, true});
    EXPECT_TRUE(named(u"Desconectar"_s)->isVisibleTo(&section));
    named(u"Desconectar"_s)->click();
    answer(CommandResult::value());
    EXPECT_EQ(section.message(), u"Cuenta desconectada."_s);
    // Each command was called once; opening and cancelling the credentials form called none.
    EXPECT_EQ(calls,
              QStringList({u"google_set_client"_s, u"google_connect"_s, u"google_disconnect"_s}));
}

}  // namespace
