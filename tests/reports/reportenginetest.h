/*
 * Gives each report-engine test its own SQLite file in a temporary folder, opened in SetUp, and
 * builds row sources over it: grouped by Location from the fixture's parent and child queries, or
 * flat from any query.
 */
#pragma once
#include "app/db/database.h"
#include "fakes.h"
#include "reportfixture.h"
#include "reports/reportrowsource.h"
#include "testenv.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A report engine over a SQLite file of its own.
class ReportEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        DbParams p;
        p.engine = DbEngine::Sqlite;
        p.file = tempSqlitePath(dir);
        ASSERT_TRUE(db.open(p));
    }

    std::shared_ptr<ReportRowSource> grouped()
    {
        auto rows = std::make_shared<ReportRowSource>();
        EXPECT_TRUE(rows->readGrouped(db, reportFixture::parentSql(), {}, reportFixture::childSql(), {},
                                      QStringLiteral("Location")));
        return rows;
    }
    std::shared_ptr<ReportRowSource> flat(const QString& sql)
    {
        auto rows = std::make_shared<ReportRowSource>();
        EXPECT_TRUE(rows->read(db, sql));
        return rows;
    }
    QString pdf(const QString& name) const { return dir.filePath(name); }
    // The clause is appended right after the table name, so it needs a leading blank, as in "
    // where Location = 'East'"; a Null sum reads as 0.
    double sqlSum(const QString& where = {})
    {
        return db.scalar(QStringLiteral("select sum(Amount) from Sales") + where).toDouble();
    }

    Fakes fakes;
    QTemporaryDir dir;
    Database db;
};
