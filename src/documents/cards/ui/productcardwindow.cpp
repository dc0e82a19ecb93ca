/*
 * Builds and runs the product card dialog around a ProductCard it owns. The constructor lays out
 * every widget once through build(), registering each field box with a CardFields object bound to
 * the card's editor, and then restores the window's last place. Buttons forward to the card (save,
 * recalculate, picture, labels), and after each card action the window re-reads what changed
 * through refresh(), showPicture() or showStock(). The editor's dirty flag drives whether OK is
 * enabled. Accept and reject both end in done(), which stores the place and then publishes the
 * outcome properties the opener reads.
 */
#include "documents/cards/ui/productcardwindow.h"
#include "app/dialogs/ui/commentbox.h"
#include "app/core/appcontext.h"
#include "app/core/helppages.h"
#include "app/settings/settingskeys.h"
#include "documents/calc/pricemethods.h"
#include "app/dialogs/ui/openentry.h"
#include "documents/cards/ui/cardfields.h"
#include "documents/cards/ui/cardplacement.h"
#include "documents/cards/ui/productimagewindow.h"
#include "app/dialogs/ui/accessiblenames.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The base is built from card->editor() while the parameter still holds the card; m_card takes
// ownership only afterwards.
ProductCardWindow::ProductCardWindow(std::unique_ptr<ProductCard> card, QWidget* parent)
    : EditorWindow(card->editor(), parent)
    , m_card(std::move(card))
{
    // The place is restored from the same two setting keys that done() stores into.
    build();
    CardPlacement::restore(*this, Reg::ProductDetLeft(), Reg::ProductDetTop());
}

// Deleting CardFields here, before m_card is destroyed, keeps it from outliving the editor it was
// built on.
ProductCardWindow::~ProductCardWindow()
{
    // The boxes outlive the card while the base class tears them down.
    delete m_fields;
}

// Looks up the widget CardFields registered under a field index; ok() uses it to put focus back on
// the box the save refused.
QWidget* ProductCardWindow::box(int index) const { return m_fields->widget(index); }

// QMap::value gives nullptr for a name that build() never inserted.
QLabel* ProductCardWindow::figure(const QString& name) const { return m_figures.value(name); }

void ProductCardWindow::build()
{
    ProductCard& c = *m_card;
    DocumentEditor& e = c.editor();
    setObjectName(QStringLiteral("ProduDet"));
    setWindowTitle(QStringLiteral("Product"));
    // CardFields copies values between the registered boxes and the editor; its refused signal is
    // routed to boxRefused().
    m_fields = new CardFields(e, this);
    connect(m_fields, &CardFields::refused, this, [this] { boxRefused(); });
    m_fields->setFocusColour(QColor(0xEC, 0xFF, 0xFF));

    // Puts the caption in the given column and the widget one column to its right; the buddy link
    // lets the label's mnemonic move focus to the widget.
    const auto labelled = [&](QGridLayout* grid, int row, int column, int index, QWidget* w) {
        auto* label = new QLabel(e.labels().caption(index), this);
        label->setBuddy(w);
        grid->addWidget(label, row, column);
        grid->addWidget(w, row, column + 1);
    };
    // The object name carries the field index, so ProductCard::Code at index 0 would give
    // "txtFields0".
    const auto line = [&](int index) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("txtFields%1").arg(index));
        m_fields->addLine(index, edit);
        return edit;
    };
    // Multi-line boxes are capped at 60 pixels high so that they do not push the rest of the card
    // down.
    const auto text = [&](int index) {
        auto* edit = new CommentBox(this);
        edit->setObjectName(QStringLiteral("txtFields%1").arg(index));
        edit->setMaximumHeight(60);
        m_fields->addText(index, edit);
        return edit;
    };
    // Combos are editable, so a value not in the list can still be typed; their object names come
    // from the caller rather than from the field index.
    const auto combo = [&](int index, const QString& name, const QStringList& items) {
        auto* box = new QComboBox(this);
        box->setObjectName(name);
        box->setEditable(true);
        box->addItems(items);
        m_fields->addCombo(index, box);
        return box;
    };

    // The top block has one row per field, with captions in column 0 and boxes in column 1.
    auto* top = new QGridLayout;
    labelled(top, 0, 0, ProductCard::Code, line(ProductCard::Code));
    labelled(top, 1, 0, ProductCard::InvDescription, text(ProductCard::InvDescription));
    labelled(top, 2, 0, ProductCard::PODescription, text(ProductCard::PODescription));
    labelled(top, 3, 0, ProductCard::StorageLoc, combo(ProductCard::StorageLoc, QStringLiteral("cmbFields3"), c.locations()));

    // The price group's grid: cost and the Recalculate button on row 0, the list and sales price
    // rows on rows 1 and 2, and the stock figures on row 3.
    auto* prices = new QGroupBox(this);
    auto* pg = new QGridLayout(prices);
    labelled(pg, 0, 0, ProductCard::YourCost, line(ProductCard::YourCost));
    // Both price rows show "Price Method:" and "Percentage:": a screen reader
    // tells them apart by the row's price ("Sales Price percentage").
    const auto priceRow = [&](int row, int price, int method, int percent, const QString& name, const QStringList& methods) {
        // Each row's accessible prefix comes from its price caption, so the method and percentage
        // boxes of the list and sales rows get different names.
        const QString rowName = AccessibleNames::fromCaption(e.labels().caption(price));
        labelled(pg, row, 0, price, line(price));
        QComboBox* methodBox = combo(method, name, methods);
        methodBox->setAccessibleName(rowName + QStringLiteral(" method"));
        labelled(pg, row, 2, method, methodBox);
        QLineEdit* percentBox = line(percent);
        percentBox->setAccessibleName(rowName + QStringLiteral(" percentage"));
        labelled(pg, row, 4, percent, percentBox);
    };
    priceRow(1, ProductCard::ListPrice, ProductCard::MethodList, ProductCard::PercentList, QStringLiteral("cmbFields0"),
             PriceMethods::listMethods());
    priceRow(2, ProductCard::SalesPrice, ProductCard::MethodSales, ProductCard::PercentSales, QStringLiteral("cmbFields1"),
             PriceMethods::salesMethods());
    // The order of this list sets the columns: entry i puts its caption at column i*2 and its
    // value at i*2+1, so "lblOnOrder" (i = 2) sits at columns 4 and 5. showStock() looks these
    // same names up in m_figures.
    const QList<QPair<QString, QString>> figures = {{"lblOnhand", "On Hand:"}, {"lblAllocated", "Allocated:"},
                                                    {"lblOnOrder", "On Order:"}, {"lblAvailable", "Available:"}};
    for (int i = 0; i < figures.size(); ++i) {
        // The value reads "0" until showStock() fills it in at the end of build().
        auto* value = new QLabel(QStringLiteral("0"), this);
        value->setObjectName(figures[i].first);
        // The caption is kept as a property so that showStock() can re-apply the accessible name
        // after it changes the text.
        value->setProperty("caption", figures[i].second);
        AccessibleNames::nameValue(*value, figures[i].second);
        m_figures.insert(figures[i].first, value);
        pg->addWidget(new QLabel(figures[i].second, this), 3, i * 2);
        pg->addWidget(value, 3, i * 2 + 1);
    }
    auto* recalc = new QPushButton(QStringLiteral("&Recalculate"), this);
    recalc->setObjectName(QStringLiteral("Command1"));
    // The button spans columns 4 and 5 of row 0, beside the cost box.
    pg->addWidget(recalc, 0, 4, 1, 2);

    auto* more = new QGridLayout;
    labelled(more, 0, 0, ProductCard::PrefVendor, combo(ProductCard::PrefVendor, QStringLiteral("cmbFields2"), c.vendors()));
    labelled(more, 1, 0, ProductCard::Group, combo(ProductCard::Group, QStringLiteral("cmbFields4"), c.groups()));
    labelled(more, 2, 0, ProductCard::Weight, line(ProductCard::Weight));
    // Each quantity caption beside the column its words name.
    labelled(more, 0, 2, ProductCard::MinQuantity, line(ProductCard::MinQuantity));
    labelled(more, 1, 2, ProductCard::MaxQuantity, line(ProductCard::MaxQuantity));
    labelled(more, 2, 2, ProductCard::TargetQuantity, line(ProductCard::TargetQuantity));
    // Check boxes start on the row below the three quantity rows; after the loop, row also places
    // Comments two rows further down.
    int row = 3;
    // Each check spans two columns: an index divisible by 3 goes left and any other goes right; an
    // index above 2 drops one extra row, and passing index 1 or 4 advances row. If the checks were
    // 0, 1 and 3, they would land at (3,0), (3,2) and (5,0), since row becomes 4 after index 1.
    for (const ProductCard::Check& ch : ProductCard::checks()) {
        auto* check = new QCheckBox(ch.caption, this);
        check->setObjectName(QStringLiteral("chkFields%1").arg(ch.index));
        // CardFields registers the check under ch.column, while the object name uses ch.index.
        m_fields->addCheck(ch.column, check);
        more->addWidget(check, row + (ch.index > 2 ? 1 : 0), (ch.index % 3 == 0) ? 0 : 2, 1, 2);
        if (ch.index == 1 || ch.index == 4)
            ++row;
    }
    labelled(more, row + 2, 0, ProductCard::Comments, text(ProductCard::Comments));

    // The picture area is a fixed 160x120 box; the event filter lets a double click on it open the
    // enlarged view through eventFilter().
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setAccessibleName(QStringLiteral("Picture"));
    m_picture->setFixedSize(160, 120);
    m_picture->setFrameShape(QFrame::Box);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->installEventFilter(this);

    const auto button = [this](const QString& caption, const QString& name, const QString& tip) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setToolTip(tip);
        return b;
    };
    QPushButton* image = button(QStringLiteral("&Image"), QStringLiteral("cmdImage"), {});
    QPushButton* increase = button(QStringLiteral("+"), QStringLiteral("cmdIncrease"), QStringLiteral("Increase"));
    increase->setAccessibleName(QStringLiteral("Increase"));
    QPushButton* label = button(QStringLiteral("&Label"), QStringLiteral("cmdLabel"), QStringLiteral("Simple Bar code Label"));
    QPushButton* tmpl = button(QStringLiteral("&Template"), QStringLiteral("cmdTemplate"),
                               QStringLiteral("Template for customize  label"));
    QPushButton* print = button(QStringLiteral("&Print"), QStringLiteral("cmdPrint"), QStringLiteral("Print customize label"));
    m_ok = button(QStringLiteral("&OK"), QStringLiteral("cmdOK"), QStringLiteral("Save"));
    QPushButton* cancel = button(QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"), QStringLiteral("Exit"));
    QPushButton* help = button(QStringLiteral("&Help"), QStringLiteral("cmdHelp"), {});

    // Side column: picture and its two buttons, then the three label buttons, then a stretch that
    // pushes OK, Cancel and Help to the bottom.
    auto* side = new QVBoxLayout;
    side->addWidget(m_picture);
    auto* pictureButtons = new QHBoxLayout;
    pictureButtons->addWidget(image);
    pictureButtons->addWidget(increase);
    side->addLayout(pictureButtons);
    for (QPushButton* b : {label, tmpl, print})
        side->addWidget(b);
    side->addStretch();
    for (QPushButton* b : {m_ok, cancel, help})
        side->addWidget(b);

    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(prices);
    left->addLayout(more);
    // The left column gets stretch factor 1, so it takes all extra width and the side column keeps
    // its natural size.
    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addLayout(side);

    connect(m_ok, &QPushButton::clicked, this, &ProductCardWindow::ok);
    connect(cancel, &QPushButton::clicked, this, &ProductCardWindow::reject);
    // Cancel, Esc and the close box drop what is typed, as the card drops its changes.
    OpenEntry::of(*this).cancelBy(*cancel);
    connect(help, &QPushButton::clicked, this, [this] { HelpPages::show(1022, windowTitle()); });
    connect(recalc, &QPushButton::clicked, this, &ProductCardWindow::recalculate);
    connect(image, &QPushButton::clicked, this, &ProductCardWindow::choosePicture);
    connect(increase, &QPushButton::clicked, this, &ProductCardWindow::enlarge);
    connect(label, &QPushButton::clicked, this, [this] { m_card->label(); });
    connect(tmpl, &QPushButton::clicked, this, [this] { m_card->labelTemplate(); });
    connect(print, &QPushButton::clicked, this, [this] { m_card->printLabel(); });
    // From now on OK follows the editor's dirty flag, enabled only while there are unsaved
    // changes.
    e.state().setOnDirtyChanged([this](bool dirty) { m_ok->setEnabled(dirty); });

    // The boxes are filled from the editor first; OK then gets its starting state here, because
    // the dirty callback fires only on later changes.
    m_fields->refresh();
    m_ok->setEnabled(e.state().dirty());
    showPicture();
    showStock();
    // Runs last, once every control exists.
    AccessibleNames::apply(*this);
}

// Three cases: a decodable image is drawn scaled to the box with its aspect ratio kept, stored
// bytes that Qt cannot decode show a placeholder text, and no picture clears the box.
void ProductCardWindow::showPicture()
{
    const QImage& img = m_card->picture();
    if (!img.isNull())
        m_picture->setPixmap(QPixmap::fromImage(img).scaled(m_picture->size(), Qt::KeepAspectRatio));
    else if (m_card->hasPicture())
        m_picture->setText(QStringLiteral("(picture)"));   // bytes kept that Qt cannot draw
    else
        m_picture->clear();
}

// Each figure gets its text and colour from the card's stock; a figure that is not red gets the
// window's own text colour back, so a figure that was red earlier returns to normal.
void ProductCardWindow::showStock()
{
    const ProductCard::Stock& s = m_card->stock();
    const QList<QPair<QString, ProductCard::Figure>> figures = {
        {"lblOnhand", s.onHand}, {"lblAllocated", s.allocated}, {"lblOnOrder", s.onOrder}, {"lblAvailable", s.available}};
    for (const auto& [name, f] : figures) {
        QLabel* l = m_figures.value(name);
        l->setText(f.text);
        // The accessible name is re-applied with the stored caption after the text changes.
        AccessibleNames::nameValue(*l, l->property("caption").toString());
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, f.red ? QColor(Qt::red) : palette().color(QPalette::WindowText));
        l->setPalette(p);
    }
}

// The card recomputes and the boxes are then refreshed so that they show the new prices.
void ProductCardWindow::recalculate()
{
    m_card->recalculate();
    m_fields->refresh();
}

// The card runs the choosing with this window as parent, then the box is redrawn from whatever
// picture the card now holds.
void ProductCardWindow::choosePicture()
{
    m_card->choosePicture(this);
    showPicture();
}

// A modal window on the stack; it receives the card's current picture and is gone once the runner
// returns.
void ProductCardWindow::enlarge()
{
    ProductImageWindow w(m_card->picture(), this);
    modalRunner().run(w);
}

// The base outcome is published first, then the card's own flags, as the dynamic properties
// pbNeedSave and pbRepeat that the opener reads.
void ProductCardWindow::publish()
{
    publishOutcome();
    setProperty("pbNeedSave", m_card->needSave());
    setProperty("pbRepeat", m_card->repeat());
}

// A save that does not end in Saved keeps the window open, puts focus on the box the editor names,
// and refreshes the boxes; only a successful save publishes and accepts.
void ProductCardWindow::ok()
{
    if (m_card->save() != DocumentEditor::SaveResult::Saved) {
        if (QWidget* w = m_fields->widget(m_card->editor().focusBox()))
            w->setFocus();
        m_fields->refresh();
        return;
    }
    publish();
    accept();
}

// The place is stored before the dialog ends; publishing after QDialog::done means that Cancel and
// the close box also leave the outcome properties set.
void ProductCardWindow::done(int result)
{
    CardPlacement::store(*this, Reg::ProductDetLeft(), Reg::ProductDetTop());
    QDialog::done(result);
    publish();
}

// A double click on the picture opens the enlarged view; the event still goes on to the base
// filter, so it is not consumed here.
bool ProductCardWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_picture && event->type() == QEvent::MouseButtonDblClick)
        enlarge();
    return EditorWindow::eventFilter(watched, event);
}
