#pragma once
#include "../app/enginefixture.h"
#include "app/db/windowsession.h"
#include "fakes.h"
#include "lists/listmenus.h"
#include <QHash>
#include <QSet>
#include <memory>

// Records what a list marks on its menus.
class FakeMenus : public ListMenus {
public:
    void setChecked(const QString& item, bool checked) override
    {
        if (checked)
            checked_.insert(item);
        else
            checked_.remove(item);
    }
    bool isChecked(const QString& item) const override { return checked_.contains(item); }
    void setCaption(const QString& item, const QString& caption) override { captions[item] = caption; }
    // The checked sort items (mnuSorting and mnuFilter left out).
    QStringList checkedSortItems() const;

    QSet<QString> checked_;
    QHash<QString, QString> captions;
};

// A small shop on either engine, with the views, as the shared connection
// of the application state; a data folder for the settings file. Every kind
// of list has rows whose figures the views compute from documents and
// payments, and the customer names differ in case only where a sort must
// not care.
class ListDbTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    Database& shop() { return *windowSession().DbConnection; }
    std::string shopErrors() const;
    // Writes one key of a list's settings section.
    static void setting(const QString& section, const QString& key, const QString& value);
    // Adds count invoices (numbered "GEN-<i>") of customer 1, dated within 2025.
    void addInvoices(int count);

    TempDataFolder data;
};

// The kind words of every list.
const QStringList& allKinds();
