#pragma once

#include "xp_ledger.h"

#include <QStringView>

class SettingsStore;

// The XP ledger kept in the settings store.

// The stored ledger. When none is stored, or what is stored is not a record, one is made from
// `total` and stored: with a custom avatar in use, every XP so far stays with the built-in mascot
// and the custom avatar starts from 0; otherwise the built-in mascot owns it all.
XpLedger loadLedger(SettingsStore& settings, qint64 total);
// False when the store refused the ledger; the stored one then stays.
bool storeLedger(SettingsStore& settings, const XpLedger& ledger);

// True when a ledger is stored and avatar `key` has never been used: it is not the active one and
// has no XP of its own.
bool isNewAvatar(const SettingsStore& settings, const QString& key);
