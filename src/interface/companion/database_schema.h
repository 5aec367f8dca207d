#pragma once

#include "db_result.h"

#include <QString>

#include <optional>

class SqliteConnection;

// Opens the companion's database file, creating its folder, its tables and indexes when missing,
// and adds the reminder column to files made before reminders existed. A file that is not a
// database, or cannot be opened, is left as it is: the error names the file and the reason.
DbResult<Nothing> openCompanionDatabase(SqliteConnection& connection, const QString& filePath);

// Opens the companion's database as above, and remembers a file found to be no database: that one
// is tried again only once it has changed, so that it is never read over and over.
class CompanionDatabaseOpening {
public:
    explicit CompanionDatabaseOpening(QString filePath);

    DbResult<Nothing> operator()(SqliteConnection& connection);

private:
    struct FileStamp {
        qint64 size = -1;
        qint64 modifiedMs = 0;
        friend bool operator==(const FileStamp&, const FileStamp&) = default;
    };
    FileStamp stamp() const;

    QString m_filePath;
    std::optional<FileStamp> m_notADatabase;
    std::optional<DbResult<Nothing>> m_notADatabaseFailure;
};
