#pragma once

#include "custom_avatar.h"

#include <QString>

#include <functional>
#include <optional>

class Progress;
class SettingsStore;

// Puts an avatar in the mascot's place: stores which avatar is in use, then makes its own XP the
// active one in the ledger, so the avatar left keeps its progress and the one taken resumes its
// own. A custom avatar and the built-in mascot differ only in what is stored, the ledger key and
// the words that tell how it went.
//
// A switch the store refuses answers that refusal at once, as the line to show, and changes
// nothing. Otherwise the choice is stored, and `done` hears the line to show once the ledger
// work is over. It is called even when whoever started the switch is gone by then, since the
// avatar in use has changed already.
class AvatarSwitch {
public:
    using Done = std::function<void(const QString& status)>;

    AvatarSwitch(SettingsStore& settings, Progress& progress);

    std::optional<QString> toCustom(const CustomAvatar& avatar, Done done);
    std::optional<QString> toBuiltIn(Done done);

private:
    // What the user reads after the ledger work: when the ledger refused the switch, when the
    // avatar's XP could not be read after it, and with that XP.
    struct Outcome {
        QString notSwitched;
        QString unread;
        std::function<QString(qint64 xp)> withXp;
    };

    void switchLedger(const QString& key, Outcome outcome, Done done);

    SettingsStore& m_settings;
    Progress& m_progress;
};
