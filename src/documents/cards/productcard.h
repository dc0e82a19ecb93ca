#pragma once
#include "app/db/rowset.h"
#include "documents/calc/stockfigures.h"
#include "documents/editor/documenteditor.h"
#include "documents/editor/documentservices.h"
#include <QByteArray>
#include <QImage>
#include <QStringList>

class QWidget;

// The logic of the product card (window "ProduDet"): the product row on the
// shared editor machinery, the price methods, the stock figures from the
// views, the lists of locations, groups and vendors, the picture kept in
// ImageP and the label outputs. The product row, its picture, a new
// location and LastNum are written in the save's one transaction.
class ProductCard {
public:
    // Box indexes of the card's columns (the combos take indexes of their own).
    enum Box {
        Code = 1, InvDescription = 2, PODescription = 3, StorageLoc = 4, ListPrice = 5, YourCost = 6,
        PercentSales = 7, Weight = 8, Group = 9, MaxQuantity = 10, MinQuantity = 11, TargetQuantity = 12,
        SalesPrice = 13, PercentList = 14, Comments = 15, MethodList = 20, MethodSales = 21, PrefVendor = 22
    };
    static constexpr int LocationLength = 20;

    // The card's captions live in the settings file at iniPath.
    ProductCard(Database& db, const Session& session, DocumentServices& services, const QString& iniPath);

    static EditorConfig config();
    // The check boxes: (index, column, caption) in the card's order.
    struct Check {
        int index;
        QString column;
        QString caption;
    };
    static QList<Check> checks();

    bool load(const EditorRequest& request);
    DocumentEditor::SaveResult save();
    DocumentEditor& editor() { return m_editor; }
    const QString& kind() const { return m_kind; }

    // "&Recalculate": the list price, then the sales price, by their methods.
    void recalculate();

    // The four figures, each "#0.####" and red when the Part's test says so.
    struct Figure {
        QString text = QStringLiteral("0");
        bool red = false;
    };
    struct Stock {
        Figure onHand, allocated, onOrder, available;
    };
    const Stock& stock() const { return m_stock; }
    static Stock show(const StockFigures::Result& figures);

    const QStringList& locations() const { return m_locations; }
    const QStringList& groups() const { return m_groups; }
    const QStringList& vendors() const { return m_vendors; }

    // The picture: the stored one, or the file chosen since the load.
    const QImage& picture() const { return m_picture; }
    bool hasPicture() const { return !m_pictureBytes.isEmpty(); }
    // "&Image": the open dialog; a confirmed choice is remembered for the
    // save (its bytes as they are) and shown; anything else forgets it.
    // Without the picture table it says why no picture can be kept.
    bool choosePicture(QWidget* owner);
    bool pictureChosen() const { return m_chosen; }

    // "&Label", "&Template", "&Print" in label mode. Label and Print do
    // nothing while the code is blank.
    bool label();
    void labelTemplate();
    bool printLabel();

    // True once a box changed or the product was saved.
    bool needSave() { return m_saved || m_editor.state().dirty(); }
    // True after a new product was saved (the list opens another at once).
    bool repeat() const { return m_repeat; }

    // The four stock figures' query: received, sold, allocated, on order of
    // the product whose key is bound three times.
    static const char* const StockSql;

private:
    bool afterLoad();
    void readStock();
    QStringList readList(const QString& sql, const QVariantList& binds = {});
    bool writeExtras();
    DocumentServices::ProductLabel labelFields() const;

    QString m_kind = QStringLiteral("Product");
    DocumentEditor m_editor;
    RowSet m_pictures;
    QByteArray m_pictureBytes;
    QImage m_picture;
    bool m_chosen = false;
    // Whether the connection has the picture table (a desk before the
    // owner's connect, or a read-only file, may lack it).
    bool m_picturesKept = true;
    Stock m_stock;
    QStringList m_locations, m_groups, m_vendors;
    bool m_saved = false;
    bool m_repeat = false;
};
