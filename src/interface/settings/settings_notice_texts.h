#pragma once

#include <QStringView>

// What the user is told about the settings file.

// Once, at the start that found the file damaged and moved it aside.
inline constexpr QStringView kSettingsDamagedText =
    u"Tus ajustes estaban dañados; empecé con los de fábrica y guardé una copia.";
// While changes of settings cannot be saved, and once they can again.
inline constexpr QStringView kSettingsTroubleText =
    u"No puedo guardar tus ajustes: lo que cambies se perderá al cerrar.";
inline constexpr QStringView kSettingsBackText = u"Tus ajustes vuelven a guardarse ✓";
