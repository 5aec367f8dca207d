#pragma once

#include "db_result.h"

#include <QString>

#include <optional>

class SqliteConnection;

// The mark of the companion's database files in their header (PRAGMA application_id): the ASCII
// of "Chsp".
inline constexpr qint64 kCompanionApplicationId = 0x43687370;

// Opens the companion's database file, creating its folder, its tables and indexes when missing,
// and adds the reminder column to files made before reminders existed. A new or empty file, and
// one of ours made before files were marked (holding only our tables), is marked as ours. A file
// that is not a database, a database of another program (another mark, or no mark and tables that
// are not ours) or one that cannot be opened is left as it is, nothing written to it: the error
// names the file and the reason, with the failure NotOurs for another program's database.
DbResult<Nothing> openCompanionDatabase(SqliteConnection& connection, const QString& filePath);

// Opens the companion's database as above, and remembers a file found to be no database, or
// another program's: that one is tried again only once it has changed, so that it is never read
// over and over.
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
    std::optional<FileStamp> m_leftAlone;
    std::optional<DbResult<Nothing>> m_leftAloneFailure;
};
