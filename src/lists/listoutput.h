#pragma once
#include "app/core/windowrequests.h"
#include <QList>
#include <QString>

class Database;
class ListModel;
struct ListKind;

// What the lists' output commands hand over, without widgets: the keys a
// preview prints, the label kind of a card list, and what the template
// designer and the label wizard are opened with.
class ListOutput {
public:
    // The keys of the marked rows still listed, in marking order. With none
    // marked, the current row (-1: none) is marked and its key given alone;
    // an empty list when there is neither.
    static QList<qint32> selectedKeys(ListModel& model, int currentRow);

    // The kind the template preview prints a card list's labels as:
    // "Product", "CustomerLabel" or "VendorLabel".
    static QString labelKind(const ListKind& kind);

    // The template designer for a list: a document list edits its kind's
    // template; a card list its label template, with the row's number, name
    // (and for products the price) and help context 1024. row -1: none.
    // The template file is the one named in the settings file at iniPath.
    static OpenTemplateDesigner designerRequest(const QString& iniPath, const ListKind& kind,
                                                const ListModel* model, int row);

    // The label wizard for a card list's row: products give code,
    // description and price "#0.00"; parties their number, the name and the
    // four billing address lines joined by CR LF, and the phone, read by key
    // (empty when the party row is missing).
    static OpenLabelWizard labelWizardRequest(Database& db, const ListKind& kind, const ListModel& model, int row);

    // The statement captions of a party list's kind, written while its
    // section of the settings file at iniPath has no Label6; nothing for products.
    static void statementCaptionDefaults(const QString& iniPath, const ListKind& kind);

    // The failure a command that needs a current row reports without one.
    static QString noCurrentRecord();
};
