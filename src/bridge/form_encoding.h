#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <utility>

using FormFields = QList<std::pair<QString, QString>>;

// application/x-www-form-urlencoded, as browsers and OAuth servers read it: every byte but
// letters, digits and "-._~" percent-encoded, a space as "+", the fields in the order given.
QByteArray formEncode(const FormFields& fields);

// The pairs of a form-encoded text ("+" read as a space); when a name repeats, the last value
// counts.
QHash<QString, QString> formDecode(const QByteArray& encoded);
