#include "documents/editor/costupdate.h"
#include "app/db/database.h"
#include "app/settings/settingskeys.h"
#include "app/db/connectionerrors.h"
#include "documents/editor/documenteditor.h"

bool CostUpdate::run(Database& db, const QString& iniPath, const QString& receiverNumber)
{
    if (Ini::CalcCost().read(iniPath).trimmed() != QLatin1String("1"))
        return true;
    const QString number = receiverNumber.trimmed();
    bool ok = false;
    {
        Transaction t(db);
        ok = t.started()
            && db.exec(QStringLiteral("UPDATE Product SET YourCost = (SELECT d.Costs FROM ReceiverDetail d "
                                      "WHERE d.ProductKey = Product.ProductKey AND d.ReceiverNomer = ? "
                                      "ORDER BY d.RecDetKey DESC LIMIT 1) "
                                      "WHERE ProductKey IN (SELECT ProductKey FROM ReceiverDetail WHERE ReceiverNomer = ?)"),
                       {number, number})
            && t.commit();
    }
    if (!ok) {
        ConnectionErrors::ShowConnectionErrors(db);
        db.clearErrors();
    }
    return ok;
}

EditorConfig::AfterCommitStep CostUpdate::step()
{
    return {[](DocumentEditor& e) { run(e.database(), e.iniPath(), e.number()); },
            [](DocumentEditor& e) {
                return Ini::CalcCost().read(e.iniPath()).trimmed() == QLatin1String("1")
                    ? QStringLiteral("the products' costs from its lines")
                    : QString();
            }};
}
