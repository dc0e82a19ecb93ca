#pragma once
#include "app/db/database.h"
#include "app/db/dbparams.h"
#include "app/db/schemacatalogue.h"
#include "app/db/viewdefinitions.h"
#include "testenv.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// One suite, run on SQLite and on the real PostgreSQL server: SetUp gives an
// open, empty database of the parameter's engine.
class EngineTest : public ::testing::TestWithParam<DbEngine> {
protected:
    void SetUp() override
    {
        if (GetParam() == DbEngine::Postgres) {
            REQUIRE_PG();
            m_params = PgTestServer::createDatabase(QStringLiteral("zdata"));
        } else {
            ASSERT_TRUE(m_dir.isValid());
            m_params.engine = DbEngine::Sqlite;
            m_params.file = tempSqlitePath(m_dir);
        }
        m_db = std::make_unique<Database>();
        ASSERT_TRUE(m_db->open(m_params)) << errorText();
    }

    bool isPg() const { return GetParam() == DbEngine::Postgres; }
    Database& db() { return *m_db; }
    // The collected provider errors, for failure messages.
    std::string errorText() const
    {
        QString s;
        for (const auto& e : m_db->errors())
            s += e.number + QStringLiteral(" - ") + e.description + QLatin1Char('\n');
        return s.toStdString();
    }

    QTemporaryDir m_dir;
    DbParams m_params;
    std::unique_ptr<Database> m_db;
};

// The same with every table of the schema catalogue created, still empty
// but for the LastNum row.
class CatalogueEngineTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(SchemaCatalogue::get().createSchema(db())) << errorText();
    }
};

// The same with the views made too.
class ViewsEngineTest : public CatalogueEngineTest {
protected:
    void SetUp() override
    {
        CatalogueEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(ViewDefinitions::createAll(db())) << errorText();
    }
};

inline std::string engineName(const ::testing::TestParamInfo<DbEngine>& info)
{
    return info.param == DbEngine::Postgres ? "Postgres" : "Sqlite";
}

#define INSTANTIATE_ON_BOTH_ENGINES(Suite)                                                    \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(DbEngine::Sqlite, DbEngine::Postgres), \
                             engineName)
