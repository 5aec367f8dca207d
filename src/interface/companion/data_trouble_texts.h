#pragma once

#include <QStringView>

// What the user is told while the database cannot be written, and once it can again.

inline constexpr QStringView kDataTroubleText =
    u"No puedo guardar tus datos ahora (XP y notas). Lo intentaré de nuevo.";
inline constexpr QStringView kDataBackText = u"Tus datos vuelven a guardarse ✓";
// Instead of the first, when the file is a database of another program; %1 is the file. Spoken
// without the file.
inline constexpr QStringView kDataNotOursText =
    u"El archivo de datos %1 es de otro programa, así que no lo toco. No guardaré tus XP ni tus "
    u"notas hasta que lo quites de ahí.";
// Instead of the XP of a glass that waits to be written.
inline constexpr QStringView kGlassHeldText = u"No pude anotar el vaso. Lo intentaré más tarde.";
// Under the notes field that still holds a note waiting to be written, and after a note that could
// not be added.
inline constexpr QStringView kNoteHeldText = u"No se pudo guardar la nota.";
// In the same place, after the other changes of a note that could not be written.
inline constexpr QStringView kNoteTickFailedText = u"No se pudo marcar la nota.";
inline constexpr QStringView kNoteUntickFailedText = u"No se pudo desmarcar la nota.";
inline constexpr QStringView kNoteDeleteFailedText = u"No se pudo borrar la nota.";
inline constexpr QStringView kReminderSetFailedText = u"No se pudo guardar el recordatorio.";
inline constexpr QStringView kReminderClearFailedText = u"No se pudo quitar el recordatorio.";
