#include "csv/cardcsvcommands.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/db/database.h"
#include "app/dialogs/commondlg.h"
#include "app/mainwindow/frmmain.h"
#include "app/util/module1.h"
#include "csv/cardtable.h"
#include "csv/csvcodec.h"
#include "csv/frmimport.h"
#include <QApplication>
#include <QFileInfo>
#include <QSaveFile>
#include <memory>

namespace {

// Restores the normal pointer however a command ends.
struct Hourglass {
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
};

// The main window's common-dialog control when the list sits in it.
class SharedDialog {
public:
    explicit SharedDialog(QWidget* owner)
    {
        frmMain* main = owner ? qobject_cast<frmMain*>(owner->window()) : nullptr;
        if (!main)
            m_own = std::make_unique<CommonDlg>(owner);
        m_dlg = main ? &main->commonDialog() : m_own.get();
    }
    CommonDlg* operator->() { return m_dlg; }

private:
    std::unique_ptr<CommonDlg> m_own;
    CommonDlg* m_dlg;
};

// Every provider error of the shared connection as one description.
QString errorDescription(const Database& db)
{
    QStringList lines;
    for (const DbError& e : db.errors())
        lines << e.description;
    return lines.join(QLatin1Char('\n'));
}

}

namespace CardCsvCommands {

bool exportText(const QString& regim, QString* text)
{
    Database& db = *appState().DbConnection;
    const CardTable* target = CardTable::find(regim, db);
    if (!target)
        return false;
    std::optional<QSqlQuery> rows = db.query(target->selectSql());
    if (!rows)
        return false;
    // The header takes the catalogue's spelling: a server reports names in lower case.
    *text = target->columns.join(QLatin1Char(',')) + QStringLiteral("\r\n") + Module1::RecordsetToCsv(&*rows)
          + QStringLiteral("\r\n");
    return true;
}

void exportList(const QString& regim, QWidget* owner)
{
    if (!appState().DbConnection || !CardTable::find(regim, *appState().DbConnection))
        return;
    SharedDialog dlg(owner);
    dlg->DialogTitle = QStringLiteral("Save Table '") + regim + QStringLiteral("' As .csv file");
    dlg->CancelError = false;
    dlg->Filter = QStringLiteral("Excel Files (*.csv)|*.csv");
    dlg->InitialDir = appState().DataFolder;
    dlg->Filename = regim + QStringLiteral("List");
    dlg->DefaultExt = QStringLiteral("csv");
    dlg->FLAGS = 0;
    dlg->ShowSave();
    const QString path = dlg->Filename;
    if (path.isEmpty() || dlg->FLAGS == 0)
        return;
    if (QFileInfo::exists(path)
        && !messages().askYesNo(QStringLiteral("Are you sure you want to replace existing file?"), QStringLiteral("Save")))
        return;

    Hourglass wait;
    Database& db = *appState().DbConnection;
    db.clearErrors();
    QString text;
    if (!exportText(regim, &text)) {
        messages().error(errorDescription(db));
        return;
    }
    // Written aside and renamed into place: a failure leaves the old file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(CsvCodec::encode(text)) < 0 || !file.commit()) {
        const QString failure = file.errorString();
        file.cancelWriting();
        messages().error(failure);
    }
}

bool importList(const QString& regim, QWidget* owner)
{
    if (!appState().DbConnection)
        return false;
    Database& db = *appState().DbConnection;
    const CardTable* target = CardTable::find(regim, db);
    if (!target)
        return false;
    SharedDialog dlg(owner);
    dlg->DialogTitle = QStringLiteral("Import Table '") + regim + QStringLiteral("' from .csv file");
    dlg->CancelError = false;
    dlg->Filter = QStringLiteral("Excel Files (*.csv)|*.csv|Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    dlg->InitialDir = appState().DataFolder;
    dlg->Filename = regim + QStringLiteral("List");
    // An opened file keeps the name it was chosen by; the export's "csv"
    // would otherwise point a name without extension at another file.
    dlg->DefaultExt.clear();
    dlg->FLAGS = 0;
    dlg->ShowOpen();
    const QString path = dlg->Filename;
    if (path.isEmpty() || dlg->FLAGS == 0 || !QFileInfo::exists(path))
        return false;
    if (!messages().askYesNo(QStringLiteral("Are you sure you want append records to the database?"),
                             QStringLiteral("Import")))
        return false;

    frmImport window(db, *target, owner);
    window.logic().pbFileName = path;
    window.logic().pbKeyField = target->numberColumn;
    QString failure;
    {
        Hourglass wait;
        if (!window.load(&failure)) {
            messages().error(failure);
            return false;
        }
    }
    modalRunner().run(window);
    return true;
}

}
