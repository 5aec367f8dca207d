#pragma once

#include "db_result.h"

#include <QString>

class SqliteConnection;

// Opens the companion's database file, creating its folder, its tables and indexes when missing,
// and adds the reminder column to files made before reminders existed. A file that is not a
// database, or cannot be opened, is left as it is: the error names the file and the reason.
DbResult<DbNothing> openCompanionDatabase(SqliteConnection& connection, const QString& filePath);
