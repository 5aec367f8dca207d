/*
 * Decides which name a stage goes by, and reads and writes the user's names for the built-in
 * mascot. A name the user gave wins; after it comes the shipped name or, with an avatar, a name
 * built from the avatar's own. The overloads without an avatar load the stored one and pass it on,
 * so callers that already hold it can skip the load.
 */
#include "display_names.h"

#include "avatar_store.h"
#include "evolution_stages.h"
#include "settings/settings_store.h"

#include <QJsonObject>

namespace {

// The built-in mascot's names, in stage order.
constexpr std::array<QStringView, kEvolutionStageKeys.size()> kDefaultNames{
    u"Chispín", u"Chispardo", u"Zorrama", u"Robledo", u"Cometón"};

std::optional<QString> nonBlank(const QString& name) {
    QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

}  // namespace

std::optional<QString> customStageName(const SettingsStore& settings, QStringView stage) {
    return customStageName(settings, stage, loadCustomAvatar(settings));
}

std::optional<QString> customStageName(const SettingsStore& settings, QStringView stage,
                                       const std::optional<CustomAvatar>& avatar) {
    // An avatar without a name for the stage does not fall back to the names given to the built-in
    // mascot.
    const StageNames names = avatar ? avatar->names : readBaseNames(settings);
    return nonBlank(names.value(stage.toString()));
}

QString displayName(const SettingsStore& settings, QStringView stage) {
    return displayName(settings, stage, loadCustomAvatar(settings));
}

QString displayName(const SettingsStore& settings, QStringView stage,
                    const std::optional<CustomAvatar>& avatar) {
    if (std::optional<QString> own = customStageName(settings, stage, avatar))
        return *own;
    if (!avatar)
        return defaultStageName(stage);
    const int number = evolutionStageNumber(stage);
    // Also takes an unknown stage, number 0, which gets the avatar's plain name. Stage 3 of an
    // avatar called Luna reads "Luna Nv. 3".
    if (number <= 1)
        return avatar->name;
    return avatar->name + QStringLiteral(" Nv. ") + QString::number(number);
}

QString defaultStageName(QStringView stage) {
    const int number = evolutionStageNumber(stage);
    // Stage numbers start at 1 and the array at 0; an unknown stage must be caught first, or the
    // index would be out of range.
    return number == 0 ? QString() : kDefaultNames[static_cast<std::size_t>(number - 1)].toString();
}

QString builtInName(const SettingsStore& settings) {
    // Passing no avatar outright keeps a stored one from being loaded.
    return displayName(settings, kEvolutionStageKeys[0], std::nullopt);
}

StageNames readBaseNames(const SettingsStore& settings) {
    const QJsonObject stored = settings.readSetting(SettingKeys::baseNames).toObject();
    StageNames names;
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        // Entries that are not text are skipped, and a setting that is no object reads as no
        // names.
        if (it->isString())
            names.insert(it.key(), it->toString());
    }
    return names;
}

void writeBaseNames(SettingsStore& settings, const StageNames& names) {
    QJsonObject object;
    // Names are written as typed, blanks included; trimming happens only when a name is looked up.
    for (auto it = names.begin(); it != names.end(); ++it)
        object.insert(it.key(), *it);
    settings.writeSetting(SettingKeys::baseNames, object);
}
