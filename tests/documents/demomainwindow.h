#pragma once
#include "../app/enginefixture.h"
#include "../app/securitydb.h"
#include "../app/typelogin.h"
#include "app/db/windowsession.h"
#include "programwiring.h"
#include "app/db/connection.h"
#include "app/db/demodatabase.h"
#include "app/db/viewdefinitions.h"
#include "app/mainwindow/ui/frmmain.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include "app/core/windowrequests.h"
#include "documents/editor/ui/linegridview.h"
#include "documents/editor/linetablemodel.h"
#include "fakes.h"
#include "testenv.h"
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <optional>
#include <gtest/gtest.h>

// The main window on the demonstration database, in a SQLite file and on
// the PostgreSQL server, with the helpers that drive an editor as a user
// does: type into a box, write a grid cell, open a stored document.
class DemoEditorWindowTest : public ::testing::TestWithParam<DbEngine> {
protected:
    void SetUp() override
    {
        clearPlacement();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        if (GetParam() == DbEngine::Postgres) {
            REQUIRE_PG();
            params = PgTestServer::createDatabase(QStringLiteral("zdemo"));
            Database d;
            ASSERT_TRUE(d.open(params));
            const QDate today = fakeClock().today();
            ASSERT_TRUE(SchemaCatalogue::get(SchemaCatalogue::NarrowDescription).createSchema(d, [today](Database& db) {
                return ViewDefinitions::createAll(db) && DemoDatabase(QString()).fill(db, today);
            }));
        } else {
            ASSERT_EQ(DemoDatabase::createIfMissing(data.path()), DemoDatabase::Result::Created);
            params.engine = DbEngine::Sqlite;
            params.file = data.file(DemoDatabase::fileName());
        }
        windowSession().ConnectionString = params;
        wiring.emplace(windowSession());
        main = std::make_unique<frmMain>();
    }
    void TearDown() override
    {
        main.reset();
        windowSession().DbConnection.reset();
        wiring.reset();
        QLocale::setDefault(QLocale::system());
    }

    Database& db() { return *windowSession().DbConnection; }
    QVariant one(const QString& sql, const QVariantList& binds = {}) { return db().scalar(sql, binds); }
    // Opens a stored document through the factory the lists use.
    template <class W> std::unique_ptr<W> reopen(const QString& kind, qint32 key)
    {
        EditorRequest r;
        r.kind = kind;
        r.key = key;
        r.isNew = false;
        std::unique_ptr<QDialog> d = WindowRegistry::create(r, nullptr);
        auto* w = dynamic_cast<W*>(d.get());
        EXPECT_NE(w, nullptr);
        if (!w)
            return nullptr;
        d.release();
        return std::unique_ptr<W>(w);
    }
    template <class T> static T* child(QWidget& w, const char* name)
    {
        T* c = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Types into a box as the user does and leaves it with Return.
    static void type(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Writes one cell of an editor's line grid, as its editor does when left.
    template <class W> static void cell(W& w, int row, const char* field, const QVariant& value)
    {
        LineTableModel* m = w.grid()->lineModel();
        const QModelIndex at = m->index(row, m->gridColumnOf(QString::fromLatin1(field)));
        w.grid()->setCurrentIndex(at);
        ASSERT_TRUE(m->setData(at, value)) << field;
    }
    template <class W> static QVariant shownCell(W& w, int row, const char* field)
    {
        LineTableModel* m = w.grid()->lineModel();
        return m->data(m->index(row, m->gridColumnOf(QString::fromLatin1(field))));
    }
    qint32 orderKey(const char* number)
    {
        return one(QStringLiteral("SELECT POrdKey FROM POrder WHERE POrdNomer = ?"), {QString::fromLatin1(number)}).toInt();
    }

    TempDataFolder data;
    DbParams params;
    std::optional<ProgramWiring> wiring;
    std::unique_ptr<frmMain> main;
};
