/*
 * The label wizard's dialog builds the boxes, check boxes, options and buttons, and leaves every
 * rule to LabelBCLogic. Every rule goes through leave, which copies the widgets into the logic's
 * form (readForm), runs the rule and writes the form back (showForm). showForm ends in placeParts,
 * which sets each widget's geometry from the layout and fixes the window's size. m_showing stops
 * rules from running while showForm moves widgets, and m_notices gathers the logic's messages to
 * be said once the box being left has been left. Print bounds the quantity, says the notices and
 * previews the sheet.
 */
#include "templates/labels/ui/labelbc.h"
#include "app/core/appcontext.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include "app/dialogs/ui/openentry.h"
#include "app/dialogs/ui/statusline.h"
#include "app/util/twips.h"
#include "printing/printdocument.h"
#include "templates/labels/ui/labelbarsview.h"
#include "templates/labels/labelsheet.h"
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// The outline's corner in the window, and the room between the parts, twips.
constexpr double kOutlineAt = 300;
constexpr double kRoom = 300;

QFont qfont(const LayoutFont& f, const QFont& base)
{
    // Starts from the dialog's font, so anything LayoutFont does not set stays as the dialog has
    // it.
    QFont font = base;
    font.setFamily(f.name);
    font.setPointSizeF(f.size);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikethru);
    return font;
}
}

LabelBC::LabelBC(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LabelBC"));
    setWindowTitle(QStringLiteral("Label Wizard"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // A button's command, by click or Alt key, runs once the box being typed
    // in has been left through its rule, and its message answered (the
    // program's OpenEntry).
    build();
    // A rule runs while a box is being left: its box waits until the leaving
    // is over, or it would take the focus and run the box's rule again.
    m_logic.setSay([this](const QString& text) {
        // Only the first notice of a batch schedules the saying; later ones join the queue and are
        // said in the same run.
        if (m_notices.isEmpty())
            OpenEntry::of(*this).later([this] { sayNotices(); });
        m_notices << text;
    });
}

LabelBC::~LabelBC()
{
    // The boxes lose their focus while the window goes: no rule may run then.
    for (QObject* child : findChildren<QObject*>()) {
        // Disconnecting from this cuts the editingFinished and click handlers; removing the filter
        // keeps FocusOut from reaching eventFilter.
        child->disconnect(this);
        child->removeEventFilter(this);
    }
}

void LabelBC::install()
{
    WindowRegistry::install<OpenLabelWizard>([](const OpenLabelWizard& t, QWidget* owner) {
        // The product's fields are set before load, which reads them.
        auto w = std::make_unique<LabelBC>(owner);
        w->pbProductCode = t.productCode;
        w->pbInvDescription = t.description;
        w->pbSalesPrice = t.salesPrice;
        w->load();
        return std::unique_ptr<QDialog>(std::move(w));
    });
}

QLineEdit* LabelBC::addBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(caption);
    connect(box, &QLineEdit::editingFinished, this, [this, box] {
        // Taken before the rule, to see afterwards whether the rule changed the text.
        const QString typed = box->text();
        const QString n = box->objectName();
        // Each size box has its own rule; the price and code boxes only lay the label out again.
        if (n == QLatin1String("txtMargin"))
            leave(&LabelBCLogic::leaveMargin);
        else if (n == QLatin1String("txtLabelHeight"))
            leave(&LabelBCLogic::leaveLabelHeight);
        else if (n == QLatin1String("txtBarCodeHeight"))
            leave(&LabelBCLogic::leaveBarCodeHeight);
        else if (n == QLatin1String("txtBarCodeLength"))
            leave(&LabelBCLogic::leaveBarCodeLength);
        else if (n == QLatin1String("txtLabelLength"))
            leave(&LabelBCLogic::leaveLabelLength);
        else if (n == QLatin1String("txtQuantity"))
            leave(&LabelBCLogic::leaveQuantity);
        else
            leave(&LabelBCLogic::UpdateLabelLayout);
        // A text the rules bounded, rounded or replaced stops the command
        // that left it: the clerk sees what will be done before it is.
        if (box->text() != typed)
            OpenEntry::of(*this).refuse();
    });
    return box;
}

QCheckBox* LabelBC::addCheck(QWidget* parent, const char* name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setAccessibleName(caption);
    return c;
}

void LabelBC::build()
{
    m_outline = new QFrame(this);
    m_outline->setObjectName(QStringLiteral("Shape1"));
    m_outline->setAccessibleName(QStringLiteral("Label"));
    m_outline->setStyleSheet(QStringLiteral("QFrame#Shape1 { background: #E0E0E0; border: 2px solid black; }"));

    // A plain text edit has no editingFinished: its leaving is caught as FocusOut in eventFilter.
    m_description = new QPlainTextEdit(m_outline);
    m_description->setObjectName(QStringLiteral("txtDescription"));
    m_description->setAccessibleName(QStringLiteral("Description"));
    m_description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_description->setTabChangesFocus(true);
    // FocusIn on the three label boxes picks which font the Font button changes.
    m_description->installEventFilter(this);
    m_price = addBox(m_outline, "txtSalesPrice", QStringLiteral("Price"));
    m_price->setText(QStringLiteral("Price:"));
    m_price->installEventFilter(this);
    m_bars = new LabelBarsView(m_outline);
    m_codeCaption = new QLabel(QStringLiteral("Code:"), m_outline);
    m_codeCaption->setObjectName(QStringLiteral("lblCode"));
    m_code = addBox(m_outline, "txtDataEnCode", QStringLiteral("Code:"));
    m_code->setMaxLength(20);
    m_code->installEventFilter(this);

    m_frame1 = new QGroupBox(QStringLiteral("                           Bar Code Types"), this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    auto* g1 = new QGridLayout(m_frame1);
    // Shared by the four check boxes and the eleven options.
    const auto layoutNow = [this] { leave(&LabelBCLogic::UpdateLabelLayout); };
    int row = 0;
    for (auto [name, caption] : {std::pair{"chkWdescription", "Without description"}, {"chkWPrice", "Without price"},
                                 {"chkWBarCode", "Without Bar code"}, {"chkWCode", "Without Code"}}) {
        QCheckBox* c = addCheck(m_frame1, name, QString::fromLatin1(caption));
        connect(c, &QCheckBox::clicked, this, layoutNow);
        // The four check boxes fill two rows, two to a row, each spanning two grid columns.
        g1->addWidget(c, row / 2, (row % 2) * 2, 1, 2);
        ++row;
    }
    // The three size boxes take rows 2 to 4.
    row = 2;
    for (auto [name, caption] : {std::pair{"txtBarCodeHeight", "Bar Code Height"}, {"txtLabelHeight", "Label Height"},
                                 {"txtMargin", "Margin"}}) {
        g1->addWidget(new QLabel(QString::fromLatin1(caption), m_frame1), row, 0, 1, 2);
        g1->addWidget(addBox(m_frame1, name, QString::fromLatin1(caption)), row, 2, 1, 2);
        ++row;
    }
    const QStringList& captions = LabelLayout::optionCaptions();
    for (int i = 0; i < 11; ++i) {
        m_options[i] = new QRadioButton(captions[i], m_frame1);
        m_options[i]->setObjectName(QStringLiteral("optBarCode%1").arg(i));
        m_options[i]->setAccessibleName(captions[i]);
        connect(m_options[i], &QRadioButton::clicked, this, layoutNow);
        // Options start at row 5, four to a row: option 9 stands at row 7, column 1.
        g1->addWidget(m_options[i], row + i / 4, i % 4);
    }

    m_frame2 = new QGroupBox(this);
    m_frame2->setObjectName(QStringLiteral("Frame2"));
    auto* g2 = new QGridLayout(m_frame2);
    int column = 0;
    for (auto [name, caption] : {std::pair{"txtBarCodeLength", "Bar Code Length"}, {"txtLabelLength", "Label Length"},
                                 {"txtQuantity", "Quantity Labels"}}) {
        g2->addWidget(new QLabel(QString::fromLatin1(caption), m_frame2), 0, column);
        g2->addWidget(addBox(m_frame2, name, QString::fromLatin1(caption)), 1, column);
        ++column;
    }
    QCheckBox* twoColumns = addCheck(m_frame2, "chkTwoCol", QStringLiteral("Print two columns"));
    connect(twoColumns, &QCheckBox::clicked, this, [this] { leave(&LabelBCLogic::twoColumnsClicked); });
    g2->addWidget(twoColumns, 2, 0);
    // No handler of its own: its state is read with the rest of the form by the next rule or
    // print.
    QCheckBox* noShape = addCheck(m_frame2, "chkWShape", QStringLiteral("Print without shape"));
    g2->addWidget(noShape, 2, 1);
    column = 0;
    for (auto [name, caption] : {std::pair{"cmdFont", "&Font"}, {"cmdPageSetup", "Pa&ge Setup"}, {"cmdType", "&Print"},
                                 {"cmdClose", "&Close"}}) {
        auto* b = new QPushButton(QString::fromLatin1(caption), m_frame2);
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(QString::fromLatin1(caption).remove(QLatin1Char('&')));
        // So Enter in a box does not press the focused button.
        b->setAutoDefault(false);
        g2->addWidget(b, 3, column++);
    }
    // The form is read before the font or page dialog, so the logic works on the boxes as typed,
    // and shown after it, so the change appears. These calls do not pass through leave's m_showing
    // check.
    connect(button(QStringLiteral("cmdFont")), &QPushButton::clicked, this, [this] {
        readForm();
        m_logic.chooseFont(this);
        showForm();
    });
    connect(button(QStringLiteral("cmdPageSetup")), &QPushButton::clicked, this, [this] {
        readForm();
        m_logic.pageSetup(this);
        showForm();
    });
    connect(button(QStringLiteral("cmdType")), &QPushButton::clicked, this, &LabelBC::print);
    connect(button(QStringLiteral("cmdClose")), &QPushButton::clicked, this, &QDialog::reject);

    m_rounded = addCheck(this, "chkRounded", QStringLiteral("Rounded Rectangle"));
    m_rounded->hide();
    m_status = new StatusLine(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
}

// Lookups by object name; the callers dereference the result, so each name used must be one that
// build gives.
QLineEdit* LabelBC::box(const QString& name) const
{
    return findChild<QLineEdit*>(name);
}

QCheckBox* LabelBC::check(const QString& name) const
{
    return findChild<QCheckBox*>(name);
}

QPushButton* LabelBC::button(const QString& name) const
{
    return findChild<QPushButton*>(name);
}

void LabelBC::load()
{
    // The logic must hold the product fields before the first showForm places anything.
    m_logic.load(pbProductCode, pbInvDescription, pbSalesPrice);
    showForm();
    m_status->setStext(LabelBCLogic::statusText());
}

bool LabelBC::eventFilter(QObject* watched, QEvent* event)
{
    // The font target stays until another of the three boxes gets the focus.
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_description)
            m_logic.setFontTarget(LabelBCLogic::FontTarget::Description);
        else if (watched == m_price)
            m_logic.setFontTarget(LabelBCLogic::FontTarget::Price);
        else if (watched == m_code)
            m_logic.setFontTarget(LabelBCLogic::FontTarget::Code);
    } else if (event->type() == QEvent::FocusOut && watched == m_description) {
        leave(&LabelBCLogic::UpdateLabelLayout);
    }
    // The event is never swallowed.
    return QDialog::eventFilter(watched, event);
}

void LabelBC::leave(void (LabelBCLogic::*rule)())
{
    // While showForm is writing, moved focus must not run rules on a half-written form.
    if (m_showing)
        return;
    // The order matters: the rule sees the widgets as they stand, and its bounds and replacements
    // reach the boxes only through showForm.
    readForm();
    (m_logic.*rule)();
    showForm();
}

void LabelBC::readForm()
{
    LabelForm& f = m_logic.form();
    f.description = m_description->toPlainText();
    f.price = m_price->text();
    f.code = m_code->text();
    for (auto [name, text] : {std::pair{"txtBarCodeHeight", &f.barCodeHeight}, {"txtLabelHeight", &f.labelHeight},
                              {"txtMargin", &f.margin}, {"txtBarCodeLength", &f.barCodeLength},
                              {"txtLabelLength", &f.labelLength}, {"txtQuantity", &f.quantity}})
        *text = box(QString::fromLatin1(name))->text();
    for (auto [name, value] : {std::pair{"chkWdescription", &f.withoutDescription}, {"chkWPrice", &f.withoutPrice},
                               {"chkWBarCode", &f.withoutBarCode}, {"chkWCode", &f.withoutCode},
                               {"chkTwoCol", &f.twoColumns}, {"chkWShape", &f.withoutShape}})
        *value = check(QString::fromLatin1(name))->isChecked();
    // -1 when no option is checked, which keeps the previous symbology.
    f.option = -1;
    for (int i = 0; i < 11; ++i)
        if (m_options[i]->isChecked()) {
            f.option = i;
            break;
        }
}

void LabelBC::showForm()
{
    m_showing = true;
    const LabelForm& f = m_logic.form();
    // setPlainText clears the undo history and moves the cursor, so the description is only
    // rewritten when it differs.
    if (m_description->toPlainText() != f.description)
        m_description->setPlainText(f.description);
    m_price->setText(f.price);
    m_code->setText(f.code);
    for (auto [name, text] : {std::pair{"txtBarCodeHeight", &f.barCodeHeight}, {"txtLabelHeight", &f.labelHeight},
                              {"txtMargin", &f.margin}, {"txtBarCodeLength", &f.barCodeLength},
                              {"txtLabelLength", &f.labelLength}, {"txtQuantity", &f.quantity}})
        box(QString::fromLatin1(name))->setText(*text);
    for (auto [name, value] : {std::pair{"chkWdescription", f.withoutDescription}, {"chkWPrice", f.withoutPrice},
                               {"chkWBarCode", f.withoutBarCode}, {"chkWCode", f.withoutCode},
                               {"chkTwoCol", f.twoColumns}, {"chkWShape", f.withoutShape}})
        check(QString::fromLatin1(name))->setChecked(value);
    // With no option in the form, the buttons stay as they are.
    if (f.option >= 0 && f.option < 11)
        m_options[f.option]->setChecked(true);
    m_description->setFont(qfont(f.descriptionFont, font()));
    m_price->setFont(qfont(f.priceFont, font()));
    m_code->setFont(qfont(f.codeFont, font()));
    placeParts();
    m_showing = false;
}

void LabelBC::placeParts()
{
    // Twips per pixel of this window; each coordinate is converted on its own.
    const double tpp = Twips::perPixel(this);
    const auto px = [tpp](double twips) { return Twips::toPixels(twips, tpp); };
    const auto rect = [&](const QRectF& r) { return QRect(px(r.left()), px(r.top()), px(r.width()), px(r.height())); };
    const LabelLayout& l = m_logic.layout();
    const LabelGeometry& g = l.geometry;
    // The outline stands kOutlineAt twips from the window's corner, and the parts inside it are
    // placed relative to it.
    m_outline->setGeometry(px(kOutlineAt), px(kOutlineAt), px(g.outline.width()), px(g.outline.height()));
    m_description->setGeometry(rect(g.description));
    m_description->setVisible(!l.form.withoutDescription);
    m_price->setGeometry(rect(g.price));
    m_price->setVisible(!l.form.withoutPrice);
    m_bars->setGeometry(rect(g.bars));
    m_bars->setVisible(!l.form.withoutBarCode);
    // The bars view draws from its own corner, so barsOf gets 0, 0 and the view's width.
    m_bars->setBars(LabelSheet::barsOf(l.form, l.values, 0, 0, g.bars.width()));
    const QRect code = rect(g.code);
    // The "Code:" caption takes its fixed width at the left of the code row, and the box takes the
    // rest, never below zero.
    const int caption = px(LabelLayout::CodeCaptionWidth);
    m_codeCaption->setGeometry(code.left(), code.top(), caption, code.height());
    m_code->setGeometry(code.left() + caption, code.top(), std::max(0, code.width() - caption), code.height());
    m_codeCaption->setVisible(!l.form.withoutCode);
    m_code->setVisible(!l.form.withoutCode);

    const QSize f1 = m_frame1->sizeHint();
    const QSize f2 = m_frame2->sizeHint();
    const int room = px(kRoom);
    const QRect outline = m_outline->geometry();
    // Frame1 stands kRoom to the right of the outline, tops aligned.
    m_frame1->setGeometry(outline.right() + 1 + room, outline.top(), f1.width(), f1.height());
    // Frame2 goes below the outline or 200 twips below Frame1, whichever is lower.
    const int frame2Top = std::max(outline.bottom() + 1, m_frame1->geometry().bottom() + 1 + px(200));
    m_frame2->setGeometry(outline.left(), frame2Top, f2.width(), f2.height());
    // The window is wide enough for Frame1 with room after it, or for Frame2 with room on both
    // sides, whichever is wider.
    const int width = std::max(m_frame1->geometry().right() + 1 + room, f2.width() + 2 * room);
    const int statusHeight = m_status->sizeHint().height();
    const int height = frame2Top + f2.height() + px(500) + statusHeight;
    m_status->setGeometry(0, height - statusHeight, width, statusHeight);
    // Fixed, so the window follows each change of the label's size.
    setFixedSize(width, height);
}

void LabelBC::sayNotices()
{
    // A second call while messages are being said returns at once; notices added meanwhile are
    // taken by the running loop.
    if (m_saying)
        return;
    m_saying = true;
    while (!m_notices.isEmpty())
        messages().info(m_notices.takeFirst());
    m_saying = false;
}

void LabelBC::print()
{
    // The switches as they stand and the quantity within its bound, said
    // once, before the sheet is laid out.
    leave(&LabelBCLogic::boundQuantity);
    // Said now rather than later, so the messages come before the preview.
    sayNotices();
    // The sheet is built from the logic's form and values as they stand after the bound.
    Printing::previewLabelSheet(m_logic.sheet());
}
