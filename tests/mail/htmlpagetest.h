#pragma once
#include "../app/enginefixture.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/settings/inifile.h"
#include <QLocale>

// The pages' tests: an empty database with the views on each engine, en_US
// figures and dates, and a data folder of their own for the settings file
// and the pages written.
class HtmlPageTest : public ViewsEngineTest {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ViewsEngineTest::SetUp();
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    void run(const QString& sql, const QVariantList& binds = {})
    {
        ASSERT_TRUE(db().exec(sql, binds)) << sql.toStdString() << "\n" << errorText();
    }
    // Writes a key of a kind's section of the settings file.
    static void setOption(const QString& kind, const char* key, const char* value)
    {
        ASSERT_TRUE(WriteINI(appState().iniPath(), kind, QLatin1String(key), QLatin1String(value)));
    }
    // The text in the pages' font when the settings name none.
    static QString f(const QString& text) { return QStringLiteral("<FONT FACE=\"Arial\" SIZE= 4>%1</FONT>").arg(text); }

    TempDataFolder data;
};
