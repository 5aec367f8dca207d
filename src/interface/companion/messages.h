#pragma once

#include "message_catalogue.h"
#include "placeholders.h"
#include "voice.h"

#include <QStringList>

#include <functional>

class SettingsStore;

struct MessageLines {
    QStringList lines;
    // True when the lines are the user's own, false for the catalogue's default.
    bool custom = false;
};

// The user's lines for `key`, trimmed and without blank ones; the default line when none remain.
MessageLines messageLines(const SettingsStore& settings, MessageKey key);

struct PickedMessage {
    // The line with its placeholders filled, as shown.
    QString text;
    // What is said aloud: the message's fixed phrase when the line changes every time, else the
    // filled line as spoken.
    Voice voice;
    bool custom = false;
};

// A number in [0, 1).
using RandomSource = std::function<double()>;

// One of the lines for `key`, chosen at random, with `nombre` (the current stage's name),
// `usuario` (the user's name, or "Entrenador") and `values` filled in; `values` wins over the
// first two. Without a random source, the process's shared generator chooses.
PickedMessage pickMessage(const SettingsStore& settings, MessageKey key,
                          const PlaceholderValues& values = {}, const RandomSource& random = {});
