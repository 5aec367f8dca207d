/*
 * Checks SqliteConnection by itself: how values are bound to numbered parameters, which types
 * survive storage and which statements are refused. Each test starts with a new file holding one
 * empty table, writes through execute and reads back through select on the same connection.
 */
#include "companion/sqlite_connection.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SqliteConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_db.open(m_dir.filePath(QStringLiteral("test.db"))).isError());
        // The columns have no declared type, so SQLite applies no conversion and keeps each value
        // in the type it was bound with. The type test depends on this.
        ASSERT_FALSE(m_db.execute(QStringLiteral("CREATE TABLE t (a, b)")).isError());
    }

    QTemporaryDir m_dir;
    // Declared after the folder, so the connection is destroyed before its file is deleted.
    SqliteConnection m_db;
};

TEST_F(SqliteConnectionTest, BindsValueIToDollarIWhereverItStands) {
    // $2 stands first on purpose. SQLite numbers such parameters by first appearance, so binding
    // by that index would swap the two values.
    const auto inserted = m_db.execute(QStringLiteral("INSERT INTO t (b, a) VALUES ($2, $1)"),
                                       {QStringLiteral("first"), QStringLiteral("second")});
    ASSERT_FALSE(inserted.isError()) << inserted.error().toStdString();
    EXPECT_EQ(inserted.value().rowsAffected, 1);
    EXPECT_EQ(inserted.value().lastInsertId, 1);

    // One value serves all three places where $1 stands.
    const auto rows =
        m_db.select(QStringLiteral("SELECT a, b, $1 = a AS same FROM t WHERE a = $1 OR b = $1"),
                    {QStringLiteral("first")});
    ASSERT_FALSE(rows.isError()) << rows.error().toStdString();
    ASSERT_EQ(rows.value().size(), 1);
    EXPECT_EQ(rows.value()[0], (SqlRow{{QStringLiteral("a"), QStringLiteral("first")},
                                       {QStringLiteral("b"), QStringLiteral("second")},
                                       {QStringLiteral("same"), qint64{1}}}));
}

TEST_F(SqliteConnectionTest, ValuesComeBackWithTheirTypes) {
    // The integer is -(2^53 + 1), which a double cannot hold, so a detour through one would change
    // it. QString() must come back as a string and not as null, and the byte array contains a NUL
    // and a byte that is not valid UTF-8.
    const QVariant values[] = {
        QVariant(), QVariant::fromValue(qint64{-9'007'199'254'740'993}),
        2.5,        QStringLiteral("ñandú 🦤 'x' \"y\" \\ $2\n"),
        QString(),  QByteArray("\0\xff", 2),
    };
    for (const QVariant& value : values) {
        ASSERT_FALSE(
            m_db.execute(QStringLiteral("INSERT INTO t (a) VALUES ($1)"), {value}).isError());
    }
    const auto rows = m_db.select(QStringLiteral("SELECT a FROM t ORDER BY rowid"));
    ASSERT_FALSE(rows.isError());
    ASSERT_EQ(rows.value().size(), std::size(values));
    for (qsizetype i = 0; i < rows.value().size(); ++i) {
        const QVariant stored = rows.value()[i].value(QStringLiteral("a"));
        // Checked separately because QVariant can call values of different numeric types equal.
        EXPECT_EQ(stored.typeId(), values[i].typeId()) << i;
        EXPECT_EQ(stored, values[i]) << i;
    }
    // A bool is stored as 1 or 0, the way SQLite keeps truth values.
    ASSERT_FALSE(m_db.execute(QStringLiteral("INSERT INTO t (a) VALUES ($1)"), {true}).isError());
    // None of the values stored earlier equals 1, so the single match is the bool.
    EXPECT_EQ(m_db.select(QStringLiteral("SELECT a FROM t WHERE a = 1")).value().size(), 1);
}

TEST_F(SqliteConnectionTest, RefusesStatementsItCannotRunAsGiven) {
    const struct {
        QString sql;
        QVariantList values;
        const char* why;
    } cases[] = {
        {QStringLiteral("INSERT INTO t (a, b) VALUES ($1, $2)"), {1}, "a value is missing"},
        {QStringLiteral("INSERT INTO t (a) VALUES ($1)"), {1, 2}, "a value is left over"},
        {QStringLiteral("INSERT INTO t (a, b) VALUES ($1, $3)"), {1, 2}, "$3 has no value"},
        {QStringLiteral("INSERT INTO t (a) VALUES (?)"), {1}, "parameters are numbered"},
        {QStringLiteral("INSERT INTO t (a) VALUES (:a)"), {1}, "parameters are numbered"},
        {QStringLiteral("INSERT INTO t (a) VALUES ($1)"),
         {QVariant(QDate(2025, 1, 1))},
         "a date has no SQLite type"},
        {QStringLiteral("INSERT INTO t (a) VALUES (1); DROP TABLE t"), {}, "a second statement"},
        {QStringLiteral("INSERT INTO nowhere VALUES (1)"), {}, "no such table"},
        {QStringLiteral("   "), {}, "no statement"},
    };
    for (const auto& c : cases) {
        const auto result = m_db.execute(c.sql, c.values);
        EXPECT_TRUE(result.isError()) << c.why;
        EXPECT_FALSE(result.error().isEmpty()) << c.why;
    }
    // In the two-statement case this also shows that the leading INSERT did not run before the
    // refusal.
    EXPECT_EQ(m_db.select(QStringLiteral("SELECT * FROM t")).value().size(), 0)
        << "no refused statement wrote anything";
    // The message must name the missing table, not just report a failure.
    EXPECT_TRUE(m_db.execute(QStringLiteral("INSERT INTO nowhere VALUES (1)"))
                    .error()
                    .contains(QStringLiteral("no such table: nowhere")));
}

}  // namespace
