#pragma once
#include "app/db/database.h"
#include "app/db/demodatabase.h"
#include "testenv.h"
#include <QList>
#include <QSqlRecord>
#include <QStringList>
#include <gtest/gtest.h>

// A fresh data folder where the first start makes the demonstration
// database, and a connection of its own to read what was made.
class DemoDatabaseTest : public ::testing::Test {
protected:
    QString file() const { return data.file(DemoDatabase::fileName()); }
    // Opens the made file on its own connection.
    void openMade()
    {
        DbParams p;
        p.engine = DbEngine::Sqlite;
        p.file = file();
        ASSERT_TRUE(made.open(p));
    }
    QVariant one(const QString& sql, const QVariantList& binds = {}) { return made.scalar(sql, binds); }
    // All rows of a query as text lists, for comparing with the expected tables.
    QList<QStringList> rows(const QString& sql)
    {
        QList<QStringList> out;
        auto q = made.query(sql);
        EXPECT_TRUE(q.has_value());
        while (q && q->next()) {
            QStringList row;
            for (int i = 0; i < q->record().count(); ++i)
                row.append(q->value(i).toString());
            out.append(row);
        }
        return out;
    }

    TempDataFolder data;
    Database made;
};
