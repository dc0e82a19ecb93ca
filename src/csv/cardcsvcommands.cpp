#include "csv/cardcsvcommands.h"
#include "csv/csvtext.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/db/database.h"
#include "app/dialogs/commondlg.h"
#include "app/core/mainwindowport.h"
#include "app/util/waitcursor.h"
#include "csv/cardtable.h"
#include "csv/csvcodec.h"
#include <QFileInfo>
#include <QSaveFile>
#include <memory>

namespace {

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

QString chooseFile(QWidget* owner, bool save, const QString& title, const QString& filter, const QString& fileName)
{
    MainWindowPort* main = MainWindowPort::windowOf(owner);
    std::unique_ptr<CommonDlg> own = main ? nullptr : std::make_unique<CommonDlg>(owner);
    CommonDlg& dlg = main ? main->commonDialog() : *own;
    dlg.DialogTitle = title;
    dlg.CancelError = false;
    dlg.Filter = filter;
    dlg.InitialDir = appState().DataFolder;
    dlg.Filename = fileName;
    // An opened file keeps the name it was chosen by; the export's "csv"
    // would otherwise point a name without extension at another file.
    dlg.DefaultExt = save ? QStringLiteral("csv") : QString();
    // The replace question is the caller's.
    dlg.ConfirmOverwrite = false;
    dlg.FLAGS = 0;
    if (save)
        dlg.ShowSave();
    else
        dlg.ShowOpen();
    return dlg.FLAGS == 0 ? QString() : dlg.Filename;
}

bool confirmReplace(const QString& path)
{
    return !QFileInfo::exists(path)
        || messages().askYesNo(QStringLiteral("Are you sure you want to replace existing file?"), QStringLiteral("Save"),
                               1000);
}

bool exportText(Database& db, const QString& regim, QString* text)
{
    const CardTable* target = CardTable::find(regim, db);
    if (!target)
        return false;
    DbQuery rows = db.query(target->selectSql());
    if (!rows)
        return false;
    // The header takes the catalogue's spelling: a server reports names in lower case.
    *text = target->columns.join(QLatin1Char(',')) + QStringLiteral("\r\n") + CsvText::RecordsetToCsv(&*rows)
          + QStringLiteral("\r\n");
    return true;
}

void exportList(Database* connection, const QString& regim, QWidget* owner)
{
    if (!connection || !CardTable::find(regim, *connection))
        return;
    const QString path = chooseFile(owner, true, QStringLiteral("Save Table '") + regim + QStringLiteral("' As .csv file"),
                                    QStringLiteral("Excel Files (*.csv)|*.csv"), regim + QStringLiteral("List"));
    if (path.isEmpty() || !confirmReplace(path))
        return;

    WaitCursor wait;
    Database& db = *connection;
    db.clearErrors();
    QString text;
    if (!exportText(db, regim, &text)) {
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


}
