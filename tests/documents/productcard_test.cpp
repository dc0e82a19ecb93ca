/*
 * Exercises the product card and its two windows against a freshly created catalogue file: stock
 * figures and their red flags, price recalculation by named method, the order of the save checks,
 * picture storage, a read-only file, all-or-nothing saves and label outputs. Fixture tests build
 * cards through card() or filled(), edit boxes and columns through the editor's binder, then check
 * the database with one() and what the fake services, dialogs and messages recorded. The fake
 * dialogs hand out queued file choices, so each choosePicture call needs an entry queued
 * beforehand.
 */
#include "../app/securitydb.h"
#include "../app/systemtools.h"
#include "app/core/appstate.h"
#include "app/db/database.h"
#include "app/db/viewdefinitions.h"
#include "documents/cards/productcard.h"
#include "documents/cards/ui/productcardwindow.h"
#include "documents/cards/ui/productimagewindow.h"
#include "fakedocumentservices.h"
#include "fakes.h"
#include "testenv.h"
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// The product card on an SQLite file of the catalogue with its views.
class ProductCardTest : public ::testing::Test {
protected:
    // Both checks run before any card is built, so a missing catalogue or failed view creation
    // stops the test here instead of surfacing later as a failed card load.
    void SetUp() override
    {
        ASSERT_TRUE(shop.created);
        ASSERT_TRUE(ViewDefinitions::createAll(shop.setup));
    }
    // The default key -1, like any key of zero or below, makes a new product; a positive key
    // reopens that stored product. The load is expected to succeed either way.
    std::unique_ptr<ProductCard> card(qint32 key = -1)
    {
        auto c = std::make_unique<ProductCard>(shop.setup, windowSession(), services, appState().iniPath());
        EditorRequest r;
        r.kind = QStringLiteral("Product");
        r.key = key;
        r.isNew = key <= 0;
        EXPECT_TRUE(c->load(r));
        return c;
    }
    // Fills the two boxes the save checks first, a code and the description Widget, so a test can
    // get past them to the part it is about.
    std::unique_ptr<ProductCard> filled(const QString& code)
    {
        auto c = card();
        c->editor().binder().setText(ProductCard::Code, code);
        c->editor().binder().setText(ProductCard::InvDescription, QStringLiteral("Widget"));
        return c;
    }
    QVariant one(const QString& sql, const QVariantList& binds = {}) { return shop.setup.scalar(sql, binds); }
    // Writes the bytes to a file in the temporary data folder and returns its path for a queued
    // dialog choice; a failed open is flagged, but the path is returned all the same.
    QString pictureFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = data.file(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Encodes an 8 by 6 image of one colour as PNG, so a stored picture can be compared byte for
    // byte and its colour checked once drawn.
    static QByteArray png(QColor colour)
    {
        QImage img(8, 6, QImage::Format_RGB32);
        img.fill(colour);
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        return bytes;
    }

    TempDataFolder data;
    CatalogueFile shop{QStringLiteral("shop.sqlite")};
    FakeDocumentServices services;
};

TEST(ProductStockTest, FiguresAndTheirRedFlags)
{
    struct Case {
        QVariant received, sold, allocated, onOrder;
        bool nonStock, nonDepleting;
        QStringList texts;
        QList<bool> red;
    };
    // Each row gives received, sold, allocated and on order, the non-stock and non-depleting
    // flags, the texts of on hand, allocated, on order and available, and then their red flags.
    // Available is on hand less allocated, with on order left out: the last row gives 2.5 - 1 =
    // 1.5 on hand and 1.5 - 0.25 = 1.25 available. The second and third rows keep the first row's
    // red flags, although their texts show 0 or 5. Null inputs all show 0.
    const Case cases[] = {
        {5, 8, 2, QVariant(), false, false, {"-3", "2", "0", "-5"}, {true, false, false, true}},
        {5, 8, 2, 0, true, false, {"0", "2", "0", "0"}, {true, false, false, true}},
        {5, 8, 0, 3, false, true, {"5", "0", "3", "5"}, {true, false, false, true}},
        {QVariant(), QVariant(), QVariant(), QVariant(), false, false, {"0", "0", "0", "0"}, {false, false, false, false}},
        {2.5, 1, 0.25, 4, false, false, {"1.5", "0.25", "4", "1.25"}, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        const ProductCard::Stock s = ProductCard::show(
            StockFigures::compute(c.received, c.sold, c.allocated, c.onOrder, c.nonStock, c.nonDepleting));
        EXPECT_EQ((QStringList{s.onHand.text, s.allocated.text, s.onOrder.text, s.available.text}), c.texts);
        EXPECT_EQ((QList<bool>{s.onHand.red, s.allocated.red, s.onOrder.red, s.available.red}), c.red);
    }
}

TEST_F(ProductCardTest, RecalculateAppliesTheMethodsAsNamedExactly)
{
    struct Case {
        const char* methodList;
        double percentList;
        const char* methodSales;
        double percentSales;
        double list, sales;   // expected, from ListPrice 1 and SalesPrice 2
    };
    // Every row starts from cost 80, list 1 and sales 2. Margin from Cost divides the cost by one
    // less the percent (80 / 0.8 = 100), and % Markup multiplies it (80 × 1.25 = 100). Discount
    // from List uses the list price just recalculated (80 × 1.5 = 120, then 120 × 0.9 = 108), so
    // the list price goes first. A 100 % margin leaves the sales price at 2, and lower-case names
    // change nothing.
    const Case cases[] = {
        {"Manual ", 0, "Margin from Cost", 20, 1, 100},
        {"Manual ", 0, "Margin from Cost", 100, 1, 2},
        {"Manual ", 0, "% Markup from Cost", 25, 1, 100},
        {"% Markup from Cost", 50, "Discount from List", 10, 120, 108},
        {"Margin from Cost", 20, "Manual", 0, 100, 2},
        {"margin from cost", 20, "% markup from cost", 25, 1, 2},
    };
    for (const Case& c : cases) {
        auto p = card();
        HeaderBinder& b = p->editor().binder();
        b.setColumn(QStringLiteral("YourCost"), 80);
        b.setColumn(QStringLiteral("ListPrice"), 1);
        b.setColumn(QStringLiteral("SalesPrice"), 2);
        b.setColumn(QStringLiteral("MethodList"), QString::fromLatin1(c.methodList));
        b.setColumn(QStringLiteral("PercentList"), c.percentList);
        b.setColumn(QStringLiteral("MethodSales"), QString::fromLatin1(c.methodSales));
        b.setColumn(QStringLiteral("PercentSales"), c.percentSales);
        p->recalculate();
        SCOPED_TRACE(std::string(c.methodList) + " / " + c.methodSales);
        EXPECT_DOUBLE_EQ(b.column(QStringLiteral("ListPrice")).toDouble(), c.list);
        EXPECT_DOUBLE_EQ(b.column(QStringLiteral("SalesPrice")).toDouble(), c.sales);
    }
}

TEST_F(ProductCardTest, SaveChecksInTheirOrder)
{
    // Emptying LastNum leaves a new card with no proposed code, which the next check expects.
    ASSERT_TRUE(shop.setup.exec(QStringLiteral("DELETE FROM LastNum")));
    auto p = card();
    HeaderBinder& b = p->editor().binder();
    EXPECT_EQ(b.text(ProductCard::Code), QString());
    struct Step {
        int box;
        QString text;
        QString message, title;
        int focus;
    };
    ASSERT_TRUE(shop.setup.exec(QStringLiteral("INSERT INTO Product (ProductCode, InvDescription) VALUES ('A-1', 'x')")));
    // Each step types into one box and, when it expects a message, saves. The checks run in this
    // order: blank code, missing description, existing code, numeric minimum quantity. Each one
    // stops the save with a single message and puts the focus on the box named. The third step
    // shows that the comparison ignores case, since a-1 clashes with the stored A-1. The B-1 step
    // only types.
    const Step steps[] = {
        {ProductCard::Code, "  ", "You must enter a Product Code", "", ProductCard::Code},
        {ProductCard::Code, "a-1", "You have forgotten to enter a  Product Description", "", ProductCard::InvDescription},
        {ProductCard::InvDescription, "Widget",
         "Sorry, but that Product Code already exists.\r Try to use a different Code.", "Product Code", ProductCard::Code},
        {ProductCard::Code, "B-1", "", "", -1},
        {ProductCard::MinQuantity, "ten", "The Minimum Quantity must be numeric", "Minimum Quantity",
         ProductCard::MinQuantity},
    };
    for (const Step& s : steps) {
        fakeMessages().shown.clear();
        b.setText(s.box, s.text);
        if (s.message.isEmpty())
            continue;
        EXPECT_EQ(p->save(), DocumentEditor::SaveResult::Stopped);
        ASSERT_EQ(fakeMessages().shown.size(), 1);
        EXPECT_EQ(fakeMessages().shown[0].text, s.message);
        EXPECT_EQ(fakeMessages().shown[0].title, s.title);
        EXPECT_EQ(p->editor().focusBox(), s.focus);
    }
    // None of the stopped saves wrote a row, so only the A-1 row inserted above remains.
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM Product")).toInt(), 1);

    // Each quantity caption names the column it stands beside.
    b.setText(ProductCard::MinQuantity, QStringLiteral("3"));
    b.setText(ProductCard::MaxQuantity, QStringLiteral("9"));
    b.setText(ProductCard::StorageLoc, QString());
    EXPECT_EQ(p->save(), DocumentEditor::SaveResult::Saved);
    EXPECT_EQ(one(QStringLiteral("SELECT MinQuantity FROM Product WHERE ProductCode = 'B-1'")).toDouble(), 3);
    EXPECT_EQ(one(QStringLiteral("SELECT MaxQuantity FROM Product WHERE ProductCode = 'B-1'")).toDouble(), 9);
    // Blank location and group are stored as one blank, the PO description from the invoice's.
    EXPECT_EQ(one(QStringLiteral("SELECT StorageLoc || '|' || KeyCode || '|' || PODescription FROM Product "
                                 "WHERE ProductCode = 'B-1'")).toString(),
              QStringLiteral(" | |Widget"));
    // A blank storage location adds no row to the location table.
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM location")).toInt(), 0);
    // repeat() is expected to succeed on the saved card, which now holds the positive key reloaded
    // below.
    EXPECT_TRUE(p->repeat());
    EXPECT_GT(p->editor().key(), 0);

    // Reopens the stored product in a window, finds the caption buddied to the minimum quantity
    // box and checks that the box shows the saved 3.
    ProductCardWindow w(card(p->editor().key()));
    QWidget* minBox = w.box(ProductCard::MinQuantity);
    bool found = false;
    for (QLabel* l : w.findChildren<QLabel*>()) {
        if (l->buddy() == minBox) {
            EXPECT_EQ(l->text(), QStringLiteral("Minimum Quantity:"));
            found = true;
        }
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(qobject_cast<QLineEdit*>(minBox)->text(), QStringLiteral("3"));
}

TEST_F(ProductCardTest, PictureIsStoredOnlyWithTheSaveAndShownAgain)
{
    auto first = filled(QStringLiteral("P-1"));
    const QByteArray red = png(Qt::red);
    fakeDialogs().files = {QStringList{pictureFile(QStringLiteral("red.png"), red)}};
    // The dialog is asked once, with the title Open and a first filter listing the picture types.
    // Nothing reaches ImageP before the save.
    ASSERT_TRUE(first->choosePicture(nullptr));
    ASSERT_EQ(fakeDialogs().fileRequests.size(), 1);
    EXPECT_EQ(fakeDialogs().fileRequests[0].title, QStringLiteral("Open"));
    EXPECT_EQ(fakeDialogs().fileRequests[0].filters.value(0).second, QStringLiteral("*.bmp;*.gif;*.jpg;*.wmf;*.ico"));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM ImageP")).toInt(), 0);
    ASSERT_EQ(first->save(), DocumentEditor::SaveResult::Saved);
    const qint32 key = first->editor().key();
    // The stored bytes are exactly the chosen file's bytes, not the image encoded again.
    EXPECT_EQ(one(QStringLiteral("SELECT ImageI FROM ImageP WHERE ProductKey = ?"), {key}).toByteArray(), red);

    // Chosen, then Cancel: the stored picture stays.
    {
        ProductCardWindow w(card(key));
        fakeDialogs().files = {QStringList{pictureFile(QStringLiteral("blue.png"), png(Qt::blue))}};
        // Choosing blue and then rejecting the window throws the choice away, so ImageP keeps the
        // red bytes.
        w.choosePicture();
        w.reject();
    }
    EXPECT_EQ(one(QStringLiteral("SELECT ImageI FROM ImageP WHERE ProductKey = ?"), {key}).toByteArray(), red);

    // Reopened, the picture shows again.
    ProductCardWindow w(card(key));
    // The window is sized and shown so the picture widget has its laid-out size when grabbed; the
    // pixel at its centre must be the stored red.
    w.resize(700, 500);
    w.show();
    const QImage shown = w.picture()->grab().toImage();
    const QColor centre = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    EXPECT_EQ(centre, QColor(Qt::red));

    // A file Qt cannot draw keeps its bytes; a cancelled choice forgets the file.
    QByteArray wmf("\xD7\xCD\xC6\x9A", 4);
    wmf.append(QByteArray(60, 'w'));
    fakeDialogs().files = {QStringList{pictureFile(QStringLiteral("logo.wmf"), wmf)}};
    w.choosePicture();
    EXPECT_TRUE(w.card().pictureChosen());
    // With nothing it can draw, the picture box shows text instead of an image.
    EXPECT_FALSE(w.picture()->text().isEmpty());
    QTest::mouseClick(w.okButton(), Qt::LeftButton);
    // OK stores the new bytes in place of the red ones, and the product keeps a single ImageP row.
    EXPECT_EQ(one(QStringLiteral("SELECT ImageI FROM ImageP WHERE ProductKey = ?"), {key}).toByteArray(), wmf);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM ImageP")).toInt(), 1);
    // A nullopt entry acts as a cancelled dialog: choosePicture returns false and the fresh card
    // reports no picture chosen.
    fakeDialogs().files = {std::nullopt};
    auto again = card(key);
    EXPECT_FALSE(again->choosePicture(nullptr));
    EXPECT_FALSE(again->pictureChosen());
}

TEST_F(ProductCardTest, ADatabaseWithoutThePictureTableGetsIt)
{
    // With ImageP dropped before the save, the save has to create the table and then store the
    // chosen picture in it.
    ASSERT_TRUE(shop.setup.exec(QStringLiteral("DROP TABLE ImageP")));
    auto p = filled(QStringLiteral("P-2"));
    fakeDialogs().files = {QStringList{pictureFile(QStringLiteral("g.png"), png(Qt::green))}};
    ASSERT_TRUE(p->choosePicture(nullptr));
    ASSERT_EQ(p->save(), DocumentEditor::SaveResult::Saved);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM ImageP WHERE ProductKey = ?"), {p->editor().key()}).toInt(), 1);
}

// A file this program may only read has no pictures when it lacks their
// table: its products' cards open without a box, and a picture chosen
// there says why none can be kept.
TEST_F(ProductCardTest, AFileOpenedReadOnlyWithoutThePictureTableShowsItsCardsWithoutABox)
{
    auto stored = filled(QStringLiteral("P-9"));
    ASSERT_EQ(stored->save(), DocumentEditor::SaveResult::Saved);
    const qint32 key = stored->editor().key();
    // The card that wrote the product is released and the connection closed before the file is
    // made unwritable and opened again.
    stored.reset();
    ASSERT_TRUE(shop.setup.exec(QStringLiteral("DROP TABLE ImageP")));
    shop.setup.close();
    const Unwritable locked(shop.params.file);
    // Where this user can still write the file, the read-only case cannot arise, so the test is
    // skipped.
    if (!locked.holds())
        GTEST_SKIP() << "nothing here stops this user writing the file";
    Database readOnly;
    ASSERT_TRUE(readOnly.open(shop.params));
    // The connection must have come up read-only, or the rest of the test would check nothing.
    ASSERT_TRUE(readOnly.readOnly());

    fakeMessages().shown.clear();
    auto c = std::make_unique<ProductCard>(readOnly, windowSession(), services, appState().iniPath());
    EditorRequest r;
    r.kind = QStringLiteral("Product");
    r.key = key;
    r.isNew = false;
    // The load must succeed and show no message; if it fails, the texts shown are printed to
    // explain why.
    ASSERT_TRUE(c->load(r)) << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
    ProductCardWindow w(std::move(c));
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(qobject_cast<QLineEdit*>(w.box(ProductCard::Code))->text(), QStringLiteral("P-9"));
    EXPECT_FALSE(w.card().hasPicture());

    // Clicking the picture button asks for no file, leaves nothing chosen and shows one message
    // naming the file.
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdImage")), Qt::LeftButton);
    EXPECT_TRUE(fakeDialogs().fileRequests.isEmpty());
    EXPECT_FALSE(w.card().pictureChosen());
    EXPECT_EQ(fakeMessages().texts(),
              QStringList{QStringLiteral("The file '%1' is open read-only and holds no table for the products' "
                                         "pictures: the product cards show none, and a picture cannot be kept.")
                              .arg(shop.params.file)});
}

TEST_F(ProductCardTest, AFailedSaveWritesNothing)
{
    // The trigger aborts any insert into location, which this save makes for Shelf 1. The product
    // and picture rows from the same save must then be left unwritten too.
    ASSERT_TRUE(shop.setup.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON location "
                                               "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    auto p = filled(QStringLiteral("P-3"));
    p->editor().binder().setText(ProductCard::StorageLoc, QStringLiteral("Shelf 1"));
    fakeDialogs().files = {QStringList{pictureFile(QStringLiteral("r.png"), png(Qt::red))}};
    ASSERT_TRUE(p->choosePicture(nullptr));
    EXPECT_EQ(p->save(), DocumentEditor::SaveResult::Failed);
    for (const char* table : {"Product", "ImageP", "location"})
        EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(), 0) << table;
    // The failed save records no product number in LastNum either.
    EXPECT_TRUE(one(QStringLiteral("SELECT ProductCode FROM LastNum")).isNull());
    // The retry, once the location can be written, stores all of it.
    ASSERT_TRUE(shop.setup.exec(QStringLiteral("DROP TRIGGER refuse")));
    // The chosen picture and the typed location survive the failed save, so the retry writes one
    // row to each table.
    EXPECT_EQ(p->save(), DocumentEditor::SaveResult::Saved);
    for (const char* table : {"Product", "ImageP", "location"})
        EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(), 1) << table;
}

TEST_F(ProductCardTest, LabelOutputsInLabelMode)
{
    auto p = card();
    p->editor().binder().setText(ProductCard::Code, QString());
    // With a blank code, label and printLabel both refuse and record nothing, while labelTemplate
    // still records an entry. The three entries checked below therefore come from the template,
    // the label and the print.
    EXPECT_FALSE(p->label());
    EXPECT_FALSE(p->printLabel());
    p->labelTemplate();
    HeaderBinder& b = p->editor().binder();
    b.setText(ProductCard::Code, QStringLiteral("L-1"));
    b.setText(ProductCard::InvDescription, QStringLiteral("Lamp"));
    b.setColumn(QStringLiteral("SalesPrice"), 12.5);
    EXPECT_TRUE(p->label());
    EXPECT_TRUE(p->printLabel());
    ASSERT_EQ(services.labels.size(), 3);
    using L = DocumentServices::LabelOutput;
    EXPECT_EQ(services.labels[0].what, L::Template);
    // The template entry carries the blank code as one space and a price of 0.00; prices are shown
    // with two decimals, so 12.5 becomes 12.50.
    EXPECT_EQ(services.labels[0].product.code, QStringLiteral(" "));
    EXPECT_EQ(services.labels[0].product.salesPrice, QStringLiteral("0.00"));
    EXPECT_EQ(services.labels[1].what, L::Wizard);
    EXPECT_EQ(services.labels[1].product.salesPrice, QStringLiteral("12.50"));
    EXPECT_EQ(services.labels[1].product.description, QStringLiteral("Lamp"));
    EXPECT_EQ(services.labels[2].what, L::Print);
    for (const auto& l : services.labels)
        EXPECT_EQ(l.kind, QStringLiteral("Product"));
}

TEST(ProductImageWindowTest, AnyKeyClosesAndThePlacementIsKept)
{
    Fakes fakes;
    TempDataFolder data;
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::blue);
    {
        ProductImageWindow w(img);
        w.resize(300, 200);
        // With stretch checked, the pixmap is scaled to the label's own size, not kept at the
        // image's 40 by 30.
        w.stretch()->setChecked(true);
        EXPECT_EQ(w.image()->pixmap().size(), w.image()->size());
        w.show();
        // Any key, here A, hides the window.
        QTest::keyClick(&w, Qt::Key_A);
        EXPECT_FALSE(w.isVisible());
    }
    // A window with a null image opens at the 300 by 200 the first window was given and shows no
    // pixmap.
    ProductImageWindow empty{QImage()};
    EXPECT_EQ(empty.size(), QSize(300, 200));
    EXPECT_TRUE(empty.image()->pixmap().isNull());
}
