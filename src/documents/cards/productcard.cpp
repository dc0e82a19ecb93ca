/*
 * Runs the product card on the shared DocumentEditor and adds what a product needs beyond its
 * bound columns. config gives the editor defaults for a new row and fills blank texts before
 * writing; the constructor adds writeExtras for the picture and storage location. load clears
 * per-product state, checks for a picture table, lets the editor load, and then afterLoad reads
 * the picture, stock figures and pick lists. recalculate applies PriceMethods to the bound prices,
 * save trims the code and records what was saved, and the label methods pass code, description and
 * price to the label service.
 */
#include "documents/cards/productcard.h"
#include "app/core/appcontext.h"
#include "app/dialogs/commondlg.h"
#include "app/db/database.h"
#include "app/db/imagetable.h"
#include "app/util/conversions.h"
#include "app/db/connectionerrors.h"
#include "app/util/recordfields.h"
#include "documents/calc/pricemethods.h"
#include "app/util/displayformat.h"
#include <QFile>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString kFigureFormat = QStringLiteral("#0.####");

QString spaceIfBlank(const QVariant& v) { return BlankToSpace(v).toString(); }

}

ProductCard::ProductCard(Database& db, const Session& session, DocumentServices& services,
                         const QString& iniPath)
    : m_editor(
          [this] {
              EditorConfig c = config();
              // The hook needs this card, so it is added to the config here rather than in
              // config().
              c.inTransaction = [this](DocumentEditor&) { return writeExtras(); };
              return c;
          }(),
          db, session, services, iniPath)
{
}

EditorConfig ProductCard::config()
{
    EditorConfig c;
    c.kind = QStringLiteral("Product");
    const QList<QPair<int, QString>> columns = {
        {Code, "ProductCode"},       {InvDescription, "InvDescription"}, {PODescription, "PODescription"},
        {StorageLoc, "StorageLoc"},  {ListPrice, "ListPrice"},           {YourCost, "YourCost"},
        {PercentSales, "PercentSales"}, {Weight, "Weight"},            {Group, "KeyCode"},
        {MaxQuantity, "MaxQuantity"}, {MinQuantity, "MinQuantity"},     {TargetQuantity, "TargetQuantity"},
        {SalesPrice, "SalesPrice"},  {PercentList, "PercentList"},       {Comments, "Comments"},
        {MethodList, "MethodList"},  {MethodSales, "MethodSales"},       {PrefVendor, "PrefVendor"}};
    for (const auto& [box, column] : columns) {
        BoxBinding b{box, column, box};
        // Only the three price boxes get the price format.
        if (box == ListPrice || box == YourCost || box == SalesPrice)
            b.format = BoxBinding::Format::Price;
        c.boxes << b;
    }
    // Each quantity caption stands beside the column its words name.
    c.labels = {{Code, "Product Code:"},       {InvDescription, "Invoice Description:"},
                {PODescription, "Purchase Order Description:"}, {StorageLoc, "Storage Location:"},
                {ListPrice, "Vendors Price:"}, {YourCost, "Cost:"},           {PercentSales, "Percentage:"},
                {Weight, "Weight:"},           {Group, "Group:"},             {MaxQuantity, "Maximum Quantity:"},
                {MinQuantity, "Minimum Quantity:"}, {TargetQuantity, "Target Quantity:"},
                {SalesPrice, "Sales Price:"},  {PercentList, "Percentage:"},  {Comments, "Comments:"},
                {MethodList, "Price Method:"}, {MethodSales, "Price Method:"}, {PrefVendor, "Pref Vendor:"}};
    c.numberBox = Code;
    c.numericFrom = 1;
    c.numericTo = 15;
    c.taxes = EditorConfig::Taxes::None;
    c.numberOneWithoutLastNum = false;
    c.userCaptions = false;
    c.askBeforeClose = false;   // Cancel drops the changes
    c.required = {{InvDescription, QStringLiteral("You have forgotten to enter a  Product Description")}};
    c.newHeader = [](DocumentEditor& e) {
        // A new product starts with both methods "Manual", for which recalculate computes nothing,
        // so typed prices stay until a method is chosen.
        e.header().setValue(QStringLiteral("MethodSales"), QStringLiteral("Manual"));
        e.header().setValue(QStringLiteral("MethodList"), QStringLiteral("Manual"));
    };
    c.beforeWrite = [](DocumentEditor& e) {
        HeaderBinder& b = e.binder();
        for (const QString& column : {QStringLiteral("StorageLoc"), QStringLiteral("KeyCode")}) {
            // A blank storage location or group is stored as one space. That space trims to empty
            // in writeExtras, so no location row is added for it.
            if (b.column(column).toString().trimmed().isEmpty())
                b.setColumn(column, QStringLiteral(" "));
        }
        // A blank purchase-order description takes the invoice description, so "Blue pen" is
        // stored in both.
        if (b.column(QStringLiteral("PODescription")).toString().trimmed().isEmpty())
            b.setColumn(QStringLiteral("PODescription"), b.column(QStringLiteral("InvDescription")));
    };
    return c;
}

QList<ProductCard::Check> ProductCard::checks()
{
    // The list follows the card's order, which puts TaxPo (index 1) before TaxInv (index 0).
    return {{1, QStringLiteral("TaxPo"), QStringLiteral("Tax PO:")},
            {0, QStringLiteral("TaxInv"), QStringLiteral("Tax Invoice:")},
            {2, QStringLiteral("NonStock"), QStringLiteral("Non-Stock:")},
            {3, QStringLiteral("NonDepleting"), QStringLiteral("Non-Depleting:")},
            {4, QStringLiteral("HoldSales"), QStringLiteral("Hold Sales:")}};
}

bool ProductCard::load(const EditorRequest& request)
{
    // The kind word goes to the label service, and an empty request kind means "Product".
    m_kind = request.kind.isEmpty() ? QStringLiteral("Product") : request.kind;
    // Everything from the previous product is dropped first, so a failed load leaves no old
    // figures, flags or picture.
    m_stock = {};
    m_saved = m_repeat = m_chosen = false;
    m_pictureBytes.clear();
    m_picture = QImage();
    Database& db = m_editor.database();
    // Older databases get the picture table from the products page, which
    // the main window's New Product does not pass; one this connection may
    // not make leaves the card without a picture.
    const std::optional<bool> pictures = ImageTable::forPictures(db);
    if (!pictures) {
        ConnectionErrors::ShowConnectionErrors(db);
        return false;
    }
    // Without the table, afterLoad reads no picture and choosePicture refuses one, so writeExtras
    // never has a chosen picture to write.
    m_picturesKept = *pictures;
    if (!m_editor.load(request))
        return false;
    return afterLoad();
}

bool ProductCard::afterLoad()
{
    Database& db = m_editor.database();
    // The picture row set is opened for a new product too, so writeExtras can add a row to it.
    if (m_picturesKept
        && !m_pictures.open(db, QStringLiteral("ImageP"), QStringLiteral("SELECT * FROM ImageP WHERE ProductKey = ?"),
                            {m_editor.key()})) {
        ConnectionErrors::ShowConnectionErrors(db);
        return false;
    }
    // Only the first picture row of an existing product is shown.
    if (m_picturesKept && !m_editor.isNew() && m_pictures.rowCount() > 0) {
        m_pictures.moveFirst();
        m_pictureBytes = m_pictures.value(QStringLiteral("ImageI")).toByteArray();
        // LoadPictureFromField reads from a record field, so the bytes are wrapped in a one-field
        // record named ImageI.
        QSqlRecord row;
        row.append(QSqlField(QStringLiteral("ImageI"), QMetaType(QMetaType::QByteArray)));
        row.setValue(0, m_pictureBytes);
        RecordFields::LoadPictureFromField(m_picture, &row, QStringLiteral("ImageI"));
    }
    // readStock and readList report nothing themselves. The connection's collected errors are
    // shown once below and cleared, and the card still opens with whatever lists were read.
    readStock();
    // Gives the distinct names of vendors this product was received from; a receipt with no
    // matching vendor gives a blank name, shown as a space.
    m_vendors = readList(QStringLiteral("SELECT v.CompanyName FROM ReceiverDetail d "
                                        "LEFT JOIN Receiver r ON r.ReceiverNomer = d.ReceiverNomer "
                                        "LEFT JOIN Vendor v ON r.Vendor = v.VendorKey WHERE d.ProductKey = ? "
                                        "GROUP BY v.CompanyName, d.ProductKey"),
                         {m_editor.key()});
    m_locations = readList(QStringLiteral("SELECT Location FROM location"));
    m_groups = readList(QStringLiteral("SELECT KeyCode FROM Product GROUP BY KeyCode"));
    if (!db.errors().isEmpty()) {
        ConnectionErrors::ShowConnectionErrors(db);
        db.clearErrors();
    }
    return true;
}

ProductCard::Stock ProductCard::show(const StockFigures::Result& f)
{
    const auto figure = [](const StockFigures::Figure& x) {
        // Each figure keeps its red flag, and only its value is turned into text.
        return Figure{DisplayFormat::apply(x.value, kFigureFormat), x.negative};
    };
    return {figure(f.onHand), figure(f.allocated), figure(f.onOrder), figure(f.available)};
}

// All three placeholders take the product key, and the Stock row is matched by its CustomerKey
// column against that same key.
const char* const ProductCard::StockSql =
    "SELECT s.Sum_ToDayReceiv, s.Sum_Quantity, (SELECT a.sAllocated FROM pAllocated a WHERE a.ProductKey = ?), "
    "(SELECT o.OnOrde FROM OnOrder2 o WHERE o.ProductKey = ?) FROM Stock s WHERE s.CustomerKey = ?";

void ProductCard::readStock()
{
    const auto flag = [this](const char* column) {
        // A product flag counts as set for any nonzero value in the header.
        return m_editor.header().value(QLatin1String(column)).toInt() != 0;
    };
    // Each view asked for the one product by the key itself: a join condition
    // would make SQLite build the grouped views for every product first.
    const QVariant key = m_editor.key();
    auto q = m_editor.database().query(QString::fromLatin1(StockSql), {key, key, key});
    // A failed query or no row leaves the figures as load cleared them.
    if (!q || !q->next())
        return;
    m_stock = show(StockFigures::compute(q->value(0), q->value(1), q->value(2), q->value(3), flag("NonStock"),
                                         flag("NonDepleting")));
}

QStringList ProductCard::readList(const QString& sql, const QVariantList& binds)
{
    QStringList out;
    auto q = m_editor.database().query(sql, binds);
    // A failed query gives an empty list; each blank value becomes a single space.
    while (q && q->next())
        out << spaceIfBlank(q->value(0));
    return out;
}

void ProductCard::recalculate()
{
    HeaderBinder& b = m_editor.binder();
    PriceMethods::Input in;
    in.cost = b.column(QStringLiteral("YourCost"));
    in.listPrice = b.column(QStringLiteral("ListPrice"));
    in.salesPrice = b.column(QStringLiteral("SalesPrice"));
    in.percentList = b.column(QStringLiteral("PercentList"));
    in.percentSales = b.column(QStringLiteral("PercentSales"));
    in.methodList = b.column(QStringLiteral("MethodList")).toString();
    in.methodSales = b.column(QStringLiteral("MethodSales")).toString();
    // For example, cost 80 with "% Markup from Cost" at 25 sets the list to 100, and "Discount
    // from List" at 10 then gives a sales price of 90 from that new list.
    const PriceMethods::Result r = PriceMethods::recalculate(in);
    if (r.listChanged)
        b.setColumn(QStringLiteral("ListPrice"), r.listPrice);
    if (r.salesChanged)
        b.setColumn(QStringLiteral("SalesPrice"), r.salesPrice);
    // Only an actual change marks the card changed, so recalculating with manual methods leaves
    // the state as it was.
    if (r.listChanged || r.salesChanged)
        m_editor.state().changed();
}

bool ProductCard::choosePicture(QWidget* owner)
{
    // Without a picture table the user is told why, and nothing is chosen.
    if (!m_picturesKept) {
        messages().info(ImageTable::whyNone(m_editor.database()));
        return false;
    }
    CommonDlg dlg(owner);
    dlg.DialogTitle = QStringLiteral("Open");
    dlg.CancelError = false;
    dlg.Filter = QStringLiteral("Graphic Files|*.bmp;*.gif;*.jpg;*.wmf;*.ico");
    dlg.DefaultExt.clear();
    // FLAGS is zeroed before the dialog and checked after it; an empty name, or FLAGS still 0,
    // counts as no choice.
    dlg.FLAGS = 0;
    dlg.Filename.clear();
    dlg.hOwner = owner;
    dlg.ShowOpen();
    // Cleared before the checks, so only a completed choice marks the picture for writing.
    m_chosen = false;
    if (dlg.Filename.isEmpty() || dlg.FLAGS == 0)
        return false;
    QFile file(dlg.Filename);
    if (!file.open(QIODevice::ReadOnly)) {
        messages().error(QStringLiteral("The file %1 could not be read: %2").arg(dlg.Filename, file.errorString()));
        return false;
    }
    // The whole file is kept as read, and writeExtras stores these bytes rather than the drawn
    // image.
    m_pictureBytes = file.readAll();
    // A picture Qt cannot draw (WMF) keeps its bytes; the card shows a placeholder.
    m_picture = QImage::fromData(m_pictureBytes);
    m_chosen = true;
    m_editor.state().changed();
    return true;
}

bool ProductCard::writeExtras()
{
    Database& db = m_editor.database();
    // A new row's key reaches the row set only at the commit: read it back by its code.
    qint32 key = m_editor.header().value(QStringLiteral("ProductKey")).toInt();
    // If several rows share the code the largest key is taken; if none does, the key is 0.
    if (key <= 0)
        key = db.scalar(QStringLiteral("SELECT MAX(ProductKey) FROM Product WHERE ProductCode = ?"),
                        {m_editor.header().value(QStringLiteral("ProductCode"))}, 0)
                  .toInt();
    // Without a key, neither the picture nor the location can be tied to the product, so the step
    // reports failure.
    if (key <= 0)
        return false;
    if (m_chosen) {
        // The product's single picture row is reused, or made when there is none.
        if (m_pictures.rowCount() == 0)
            m_pictures.addNew();
        m_pictures.moveFirst();
        m_pictures.setValue(QStringLiteral("ProductKey"), key);
        m_pictures.setValue(QStringLiteral("ImageI"), m_pictureBytes);
        if (!m_pictures.save())
            return false;
    }
    // Trimmed and cut to LocationLength before the lookup, so the name compared is the name that
    // would be inserted.
    const QString location = m_editor.binder().column(QStringLiteral("StorageLoc")).toString().trimmed().left(LocationLength);
    if (!location.isEmpty()) {
        QVariantList binds;
        // ciEquals builds a case-insensitive test and appends its bind value, so an existing
        // "shelf a" keeps "Shelf A" from being added.
        auto q = db.query(
            QStringLiteral("SELECT COUNT(*) FROM location WHERE ") + db.ciEquals(QStringLiteral("Location"), location, binds),
            binds);
        if (!q || !q->next())
            return false;
        if (q->value(0).toInt() == 0 && !db.exec(QStringLiteral("INSERT INTO location (Location) VALUES (?)"), {location}))
            return false;
    }
    return true;
}

DocumentEditor::SaveResult ProductCard::save()
{
    HeaderBinder& b = m_editor.binder();
    b.setText(Code, b.text(Code).trimmed());
    // Taken before the save, so m_repeat reflects the row as it was opened.
    const bool wasNew = m_editor.isNew();
    const DocumentEditor::SaveResult r = m_editor.save();
    if (r == DocumentEditor::SaveResult::Saved) {
        // Set only on a completed save: m_repeat records that a new product was added, and
        // clearing m_chosen keeps the same picture from being written again on a later save.
        m_saved = true;
        m_repeat = wasNew;
        m_chosen = false;
    }
    return r;
}

DocumentServices::ProductLabel ProductCard::labelFields() const
{
    DocumentEditor& e = const_cast<ProductCard*>(this)->m_editor;
    DocumentServices::ProductLabel p;
    p.key = e.key();
    // A blank code or description goes out as a single space, and a blank price as 0 with two
    // decimals.
    p.code = spaceIfBlank(e.header().value(QStringLiteral("ProductCode")));
    p.description = spaceIfBlank(e.header().value(QStringLiteral("InvDescription")));
    p.salesPrice = DisplayFormat::apply(ToDouble(BlankToZero(e.header().value(QStringLiteral("SalesPrice")))),
                                        QStringLiteral("#0.00"));
    return p;
}

bool ProductCard::label()
{
    // No label is made without a product code; labelTemplate has no such check.
    if (m_editor.header().value(QStringLiteral("ProductCode")).toString().trimmed().isEmpty())
        return false;
    m_editor.services().labelOutput(DocumentServices::LabelOutput::Wizard, m_kind, labelFields());
    return true;
}

void ProductCard::labelTemplate()
{
    m_editor.services().labelOutput(DocumentServices::LabelOutput::Template, m_kind, labelFields());
}

bool ProductCard::printLabel()
{
    if (m_editor.header().value(QStringLiteral("ProductCode")).toString().trimmed().isEmpty())
        return false;
    m_editor.services().labelOutput(DocumentServices::LabelOutput::Print, m_kind, labelFields());
    return true;
}
