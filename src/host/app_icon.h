#pragma once

#include <QIcon>
#include <QString>

// The application icon from the embedded icon set; a null icon when a file of the set is missing.
QIcon loadAppIcon(const QString& folder = QStringLiteral(":/icons-chispin"));
