#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// What a list varies by its kind word: one entry per kind of the two list
// families (cards: customers, vendors, products; documents: the six kinds of
// business document). The hosted lists, the pickers and the later list
// commands all read their section, view, key, editor and sort table here.
struct ListKind {
    enum class Family { Card, Document };

    Family family = Family::Card;
    QString regim;          // the kind word
    QString section;        // settings section shared by the list and its picker
    QString caption;        // window caption
    int helpContext = 0;
    QString view;           // the view listed
    QString keyColumn;      // the row's key in the view
    QString numberColumn;   // the row's number in the view
    QString partyWord;      // "Customer" or "Vendor"; empty for products
    QString partyTip;       // tool tip of the party button cmdCustomerData

    // The kind word a row's editor is opened with.
    QString editorRegim;
    // The balance box: the kind its document's partner is asked under ("" for
    // cards, which are their own party) and the box's pbRegim.
    QString partnerKind;
    QString balanceRegim;

    // Sort number n (1 to 12) -> the sort item checked for it; "" none.
    QStringList sortItems;
    // Card lists: sort number n -> the column sorted on (fixed table). Empty
    // for document lists, which sort by the view's column at position n.
    QStringList sortColumns;
    // Columns of the view a list never shows besides what the column rules hide.
    QStringList hiddenColumns;
    // Captions of the main window's context items set by the load (item, caption).
    QList<QPair<QString, QString>> menuCaptions;
    QString selectTip;      // tool tip of cmdSelect

    bool isCard() const { return family == Family::Card; }
    bool isVendorSide() const { return partyWord == QLatin1String("Vendor"); }

    // The sort item of number n, "" when n checks none.
    QString sortItem(int n) const;
    // The position in the view of the column sort number n orders by: card
    // lists take it from their fixed table, document lists the view's column
    // at position n; -1 when n names no column of the view.
    int sortColumn(int n) const;
    // The columns the sort items order by, each once, in sort number order.
    QList<int> sortChoices() const;

    static const QList<ListKind>& cards();
    static const QList<ListKind>& documents();
    // Either family by its kind word; nullptr for an unknown word.
    static const ListKind* find(const QString& regim);
    // The twelve sort items of the sort menus, in menu order.
    static const QStringList& allSortItems();
};
