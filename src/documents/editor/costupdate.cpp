/*
 * Decides from the settings file whether a receiving list's save also updates product costs, and
 * performs that update as a single UPDATE statement. step() packs both parts for the save: the
 * setting is read first, and the write runs later against the saved editor.
 */
#include "documents/editor/costupdate.h"
#include "app/db/database.h"
#include "app/settings/settingskeys.h"
#include "documents/editor/documenteditor.h"

bool CostUpdate::wanted(const QString& iniPath)
{
    // Only the value "1", after trimming, turns the update on; any other value, or an empty one,
    // leaves it off.
    return Ini::CalcCost().read(iniPath).trimmed() == QLatin1String("1");
}

bool CostUpdate::run(Database& db, const QString& receiverNumber)
{
    const QString number = receiverNumber.trimmed();
    // For each product on the list, the subquery takes Costs from that product's line with the
    // highest RecDetKey; the outer WHERE limits the update to products on the list, so every other
    // product keeps its cost. The trimmed number is bound to both placeholders.
    return db.exec(QStringLiteral("UPDATE Product SET YourCost = (SELECT d.Costs FROM ReceiverDetail d "
                                  "WHERE d.ProductKey = Product.ProductKey AND d.ReceiverNomer = ? "
                                  "ORDER BY d.RecDetKey DESC LIMIT 1) "
                                  "WHERE ProductKey IN (SELECT ProductKey FROM ReceiverDetail WHERE ReceiverNomer = ?)"),
                   {number, number});
}

EditorConfig::SaveStep CostUpdate::step()
{
    // The setting is read before the transaction, as the save's other settings are.
    return {[](DocumentEditor& e) -> std::optional<EditorConfig::SaveStep::Write> {
        // When the setting is off, an engaged optional holding a default Write is returned rather
        // than nullopt.
        if (!wanted(e.iniPath()))
            return EditorConfig::SaveStep::Write();
        // The write runs later with the saved editor, so it uses the list's number as stored.
        return [](DocumentEditor& saved) { return run(saved.database(), saved.number()); };
    }};
}
