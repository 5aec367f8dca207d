#pragma once

#include <QStringView>

#include <array>
#include <optional>

// The messages the mascot says, by catalogue key; the enumerators are the keys as stored.
enum class MessageKey {
    greet,
    water,
    waterDone,
    waterCapped,
    focusStart,
    focusDone,
    eventSoon,
    tasksDue,
    noteReminder,
    evolve,
};

struct CatalogueMessage {
    MessageKey key;
    QStringView name;
    QStringView editorLabel;
    // The placeholders the caller fills, besides `nombre` and `usuario`.
    std::array<QStringView, 2> ownPlaceholders;
    QStringView defaultLine;
    // The fixed phrase spoken instead of a line that changes every time; empty for none.
    QStringView voiceKey;
};

// Every message in the order of the editor.
inline constexpr std::array<CatalogueMessage, 10> kMessageCatalogue{{
    {MessageKey::greet, u"greet", u"Saludo al abrir", {}, u"¡Hola, {usuario}!", u"greet"},
    {MessageKey::water,
     u"water",
     u"Recordatorio de agua",
     {},
     u"¡Hora de beber agua, {usuario}! 💧",
     u"water"},
    {MessageKey::waterDone,
     u"waterDone",
     u"Agua registrada",
     {u"xp"},
     u"¡Bien hecho! +{xp} XP 💧",
     u"waterDone"},
    {MessageKey::waterCapped,
     u"waterCapped",
     u"Agua registrada (ya sin XP por hoy)",
     {},
     u"Anotado 💧 (ya llegaste al tope de XP de hoy)",
     u"waterDone"},
    {MessageKey::focusStart,
     u"focusStart",
     u"Inicio de foco (solo voz)",
     {u"min"},
     u"¡A concentrarse!",
     u"focusStart"},
    {MessageKey::focusDone,
     u"focusDone",
     u"Fin de foco",
     {u"min", u"xp"},
     u"¡Terminaste {min} min de foco! +{xp} XP ⏱️",
     u"focusDone"},
    {MessageKey::eventSoon,
     u"eventSoon",
     u"Evento de la agenda",
     {u"min", u"evento"},
     u"En {min} min: {evento} 📅",
     u"eventSoon"},
    {MessageKey::tasksDue,
     u"tasksDue",
     u"Tareas del día",
     {u"tareas"},
     u"Tienes {tareas} para hoy 📋",
     u"tasksDue"},
    {MessageKey::noteReminder,
     u"noteReminder",
     u"Recordatorio de nota",
     {u"nota"},
     u"⏰ No olvides: {nota}",
     u"noteReminder"},
    {MessageKey::evolve,
     u"evolve",
     u"Evolución",
     {u"antes"},
     u"¡{antes} evolucionó a {nombre}!",
     u""},
}};

const CatalogueMessage& catalogueMessage(MessageKey key);

// Placeholders whose value changes from one use to the next: a line holding any of them is never
// sent to the cloud voice as it stands, so that the voice only ever generates a bounded set of
// texts.
inline constexpr std::array<QStringView, 5> kVolatilePlaceholders{u"xp", u"min", u"tareas",
                                                                  u"evento", u"nota"};

struct FixedPhrase {
    QStringView voiceKey;
    QStringView phrase;
};

// The phrases spoken by voice key, in the order the cloud voice's cache is warmed.
inline constexpr std::array<FixedPhrase, 13> kFixedPhrases{{
    {u"greet", u"¡Hola, Entrenador!"},
    {u"water", u"¡Hora de beber agua, Entrenador!"},
    {u"waterDone", u"¡Bien hecho! Sigue así."},
    {u"focusStart", u"¡A concentrarse!"},
    {u"focusDone", u"¡Bloque de foco terminado! Buen trabajo."},
    {u"eventSoon", u"Tienes un evento en unos minutos."},
    {u"tasksDue", u"Tienes tareas pendientes para hoy."},
    {u"noteReminder", u"¡Tienes un recordatorio!"},
    {u"evolve_umbrel", u"¡Evolucioné! Ahora soy Chispardo."},
    {u"evolve_nocten", u"¡Evolucioné! Ahora soy Zorrama."},
    {u"evolve_vortel", u"¡Evolucioné! Ahora soy Robledo."},
    {u"evolve_colosel", u"¡Soy Cometón! Nada puede detenernos."},
    {u"evolve_custom", u"¡Evolucioné! Ahora soy más fuerte."},
}};

// The phrase of `voiceKey`; none for a key not in the table.
std::optional<QStringView> fixedPhrase(QStringView voiceKey);
