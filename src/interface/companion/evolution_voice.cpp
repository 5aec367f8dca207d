/*
 * Chooses the evolution line in order of precedence: a custom name for the stage, then the one
 * phrase shared by custom avatars, then the phrase built from the stage.
 */
#include "evolution_voice.h"

#include "avatar/avatar_store.h"
#include "avatar/display_names.h"

Voice evolutionVoice(const SettingsStore& settings, QStringView stage) {
    const std::optional<CustomAvatar> avatar = loadCustomAvatar(settings);
    if (const std::optional<QString> name = customStageName(settings, stage, avatar))
        return TextVoice{QStringLiteral("¡Evolucioné! Ahora soy ") + *name + u'.'};
    if (avatar)
        return PhraseVoice{QStringLiteral("evolve_custom")};
    return PhraseVoice{QStringLiteral("evolve_") + stage.toString()};
}
