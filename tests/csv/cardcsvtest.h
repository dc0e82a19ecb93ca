#pragma once
#include "hostedlists.h"
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

class frmImport;

// The card lists' Export and Import items of the real main window over the
// lists' test shop, with the file dialog, the questions and the import
// window answered by the test.
class CardCsvTest : public HostedListTest {
public:
    // The exported columns of a kind, in file order.
    static const QStringList& columnsOf(const QString& regim);

protected:
    static constexpr int VendorTab = 2;
    static constexpr int CustomerTab = 6;
    static constexpr int ProductTab = 10;

    static int tabOf(const QString& regim);

    // The Export item on a tab, the save dialog answering `file` (nullopt: Cancel).
    void exportTab(int tab, const std::optional<QString>& file);
    // The Import item on a tab: the open dialog answers `file`, the append
    // question `append`, and `drive` plays the user in the import window
    // (when it opens). False when no window opened.
    bool importTab(int tab, const std::optional<QString>& file, const std::function<void(frmImport&)>& drive,
                   MsgResult append = MsgResult::Yes);

    // Every row of a query on the shared connection.
    QList<QVariantList> rows(const QString& sql, const QVariantList& binds = {});
    QVariant scalar(const QString& sql, const QVariantList& binds = {});
    // A fresh, empty database of the test's engine (tables and views), made
    // the shared connection; the shop stays open in `previous`.
    void switchToEmptyDatabase();

    std::unique_ptr<Database> previous;
    QTemporaryDir otherDir;
};

// Clicks a header of the import window and chooses a field in its list.
void chooseTitle(frmImport& window, int column, const QString& title);
// Types a start row and clicks Refresh.
void refreshFrom(frmImport& window, const QString& row);
void clickImport(frmImport& window);
// A card row of `columns` fields: the number, the name and the named
// fields set, every other field empty.
QStringList cardRow(const QStringList& columns, const QHash<QString, QString>& values);
