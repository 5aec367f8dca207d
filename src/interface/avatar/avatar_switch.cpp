/*
 * Changes the avatar in two steps: the choice is saved to the settings first, then the ledger is
 * moved to that avatar's XP. A failed save ends the switch with a returned message and `done` is
 * not called. After a successful save the outcome arrives only through `done`, with one of three
 * prepared texts.
 */
#include "avatar_switch.h"

#include "avatar_store.h"
#include "companion/progress.h"
#include "companion/stage_for_xp.h"
#include "companion/xp_ledger.h"
#include "display_names.h"
#include "evolution_stages.h"

using namespace Qt::StringLiterals;

AvatarSwitch::AvatarSwitch(SettingsStore& settings, Progress& progress)
    : m_settings(settings), m_progress(progress) {}

std::optional<QString> AvatarSwitch::toCustom(const CustomAvatar& avatar, Done done) {
    if (!saveCustomAvatar(m_settings, avatar))
        return u"No hay espacio para tantas imágenes. Quita algunas poses extra y prueba de "
               u"nuevo."_s;
    // The callback may run after this object is gone, so it captures the settings pointer rather
    // than `this`. The settings store itself must still be alive then.
    SettingsStore* settings = &m_settings;
    switchLedger(avatarKey(avatar.name),
                 {u"Ahora te acompaña %1, pero no pude darle su propia XP: sigue sumando a la del "
                  u"personaje anterior."_s.arg(avatar.name),
                  u"Listo, ahora te acompaña %1 ✓"_s.arg(
                      displayName(m_settings, kEvolutionStageKeys[0], avatar)),
                  [settings, avatar](qint64 xp) {
                      // The stage shown follows from the XP just read, not from the avatar left
                      // behind.
                      const StageInfo stage = stageForXp(xp);
                      return u"Listo ✓ %1 tiene %2 XP, así que se ve la etapa %3."_s.arg(
                          displayName(*settings, stage.species, avatar), QString::number(xp),
                          QString::number(evolutionStageNumber(stage.species)));
                  }},
                 std::move(done));
    return std::nullopt;
}

std::optional<QString> AvatarSwitch::toBuiltIn(Done done) {
    // Taken before the save because the refusal message needs it too; the later texts hold their
    // own copy.
    const QString name = builtInName(m_settings);
    if (!saveCustomAvatar(m_settings, std::nullopt))
        return u"No pude volver a %1: los ajustes no se guardaron."_s.arg(name);
    switchLedger(kBuiltInAvatarKey.toString(),
                 {u"Volviste a %1, pero no pude devolverle su XP: sigue sumando a la del "
                  u"avatar."_s.arg(name),
                  u"Volviste a %1."_s.arg(name),
                  [name](qint64 xp) {
                      // Both values go into one arg() call, so a "%2" inside the name is not
                      // replaced by the XP.
                      return u"Volviste a %1, con sus %2 XP."_s.arg(name, QString::number(xp));
                  }},
                 std::move(done));
    return std::nullopt;
}

void AvatarSwitch::switchLedger(const QString& key, Outcome outcome, Done done) {
    // The progress object answers as long as it lives; the switch may be gone by then.
    Progress* progress = &m_progress;
    // `progress` is also the context object of both calls. The lambdas copy the key, the texts and
    // `done`, and use no member of this class.
    progress->switchAvatar(key, progress, [=](const DbResult<Nothing>& switched) {
        if (switched.isError()) {
            // The saved choice is not rolled back: the new avatar stays, and XP goes on counting
            // for the previous one.
            done(outcome.notSwitched);
            return;
        }
        // Read only after the switch succeeded; a failure here changes just the text, since the
        // ledger has already moved.
        progress->avatarXp(key, progress, [=](const DbResult<qint64>& xp) {
            done(xp.isError() ? outcome.unread : outcome.withXp(xp.value()));
        });
    });
}
