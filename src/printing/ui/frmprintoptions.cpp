/*
 * Builds the options dialog's widgets from the twip design in the configuration and keeps them in
 * step with PrintOptionsLogic. The constructor builds the widgets, loads the logic, then pushes
 * values, fonts and the logo into the widgets. Every edit signal writes straight back to the
 * logic, while showValues blocks signals so that filling the widgets does not echo back. The font
 * and logo buttons hand a CommonDlg to the logic and refresh only on a change. OK saves, and
 * closes the dialog only when save reports no failure.
 */
#include "printing/ui/frmprintoptions.h"
#include "app/core/mainwindowport.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/dialogs/commondlg.h"
#include "app/util/colorvalue.h"
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

namespace {

using T = OptionControl::Type;

// The design is in twips; 15 twips a pixel on a 96 dpi screen.
int px(int twips)
{
    // Integer division truncates; for example, 1400 twips gives 93 pixels.
    return twips / 15;
}

// Each object name takes the control's index as a suffix; Tax2Tax1 is the only name without one.
QString objectNameOf(const OptionControl& c)
{
    switch (c.type) {
    case T::Caption:
        return QStringLiteral("txtFields_%1").arg(c.index);
    case T::Check:
        return QStringLiteral("chkFields_%1").arg(c.index);
    case T::TaxRate:
        return QStringLiteral("TaxRate_%1").arg(c.index);
    case T::CalcTax:
        return QStringLiteral("CalcTax_%1").arg(c.index);
    case T::TaxShipping:
        return QStringLiteral("TaxShipping_%1").arg(c.index);
    case T::Tax2Tax1:
        break;
    }
    return QStringLiteral("Tax2Tax1");
}

// Caption and rate boxes become edit fields, and every other control type is built as a check box.
bool isTextControl(const OptionControl& c)
{
    return c.type == T::Caption || c.type == T::TaxRate;
}

// QFont carries no colour, so showFonts applies the colour through the palette.
QFont toQFont(const LayoutFont& f)
{
    QFont font(f.name);
    font.setPointSizeF(f.size);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setStrikeOut(f.strikethru);
    font.setUnderline(f.underline);
    return font;
}


// The cursor returns to the start so that a long caption shows its beginning rather than its end.
void setTextOf(QWidget* w, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(text);
        edit->setCursorPosition(0);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        plain->setPlainText(text);
    }
}

}

// Order matters: build creates the widgets and load fills the logic before the show methods copy
// values into those widgets. The logic gets the program's settings path.
frmPrintOptions::frmPrintOptions(const PrintOptionsConfig& config, const QString& kind, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , m_logic(config, kind, appState().iniPath())
{
    setObjectName(config.window);
    setModal(true);
    build();
    m_logic.load();
    if (const QString title = m_logic.title(); !title.isEmpty())
        setWindowTitle(title);
    showValues();
    showFonts();
    showLogo();
}

frmPrintOptions::~frmPrintOptions() = default;

void frmPrintOptions::build()
{
    const PrintOptionsConfig& config = m_logic.config();
    // The fixed size keeps the twip design from stretching; for example, a 6000 by 4500 twip form
    // becomes 400 by 300 pixels.
    setFixedSize(px(config.twips.width()), px(config.twips.height()));
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(grey);
    setAutoFillBackground(true);

    // Frames are created in config order, so a control's frame index reads m_frames directly; a
    // negative index puts the control on the dialog itself.
    for (const PrintOptionsConfig::Frame& f : config.frames) {
        auto* frame = new QFrame(this);
        frame->setObjectName(f.name);
        frame->setFrameShape(QFrame::Box);
        frame->setGeometry(px(f.twips.left()), px(f.twips.top()), px(f.twips.width()), px(f.twips.height()));
        m_frames << frame;
    }
    // Captions that need more room than the design gave them keep it.
    const auto place = [this](QWidget* w, const PrintOptionsConfig::Place& p, int width, int height,
                              bool fitCaption = false) {
        QWidget* parent = p.frame >= 0 ? m_frames.at(p.frame) : this;
        w->setParent(parent);
        // A zero width or height in the design takes the default passed in, such as 1400 by 330
        // twips for edit boxes.
        int pixels = px(p.width ? p.width : width);
        if (fitCaption) {
            // Check boxes need room for their box; buttons for their text only.
            const auto* button = qobject_cast<QPushButton*>(w);
            // The 16 pixels pad the button text, and the width never shrinks below the design's.
            const int needed = button ? button->fontMetrics().horizontalAdvance(QString(button->text()).remove(QLatin1Char('&'))) + 16
                                      : w->sizeHint().width();
            pixels = std::max(pixels, needed);
        }
        w->setGeometry(px(p.left), px(p.top), pixels, px(p.height ? p.height : height));
    };

    QPalette yellow = grey;
    yellow.setColor(QPalette::WindowText, Qt::yellow);
    for (const PrintOptionsConfig::Control& c : config.controls) {
        QWidget* w = nullptr;
        if (isTextControl(c.control)) {
            // Multi-line captions use a plain-text edit, where Tab moves focus instead of
            // inserting a tab.
            if (c.multiLine) {
                auto* plain = new QPlainTextEdit;
                plain->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
                plain->setTabChangesFocus(true);
                // Edits reach the logic at once, so save always sees the widgets' current text.
                connect(plain, &QPlainTextEdit::textChanged, this,
                        [this, plain, key = c.control] { m_logic.setText(key, plain->toPlainText()); });
                w = plain;
            } else {
                auto* edit = new QLineEdit;
                connect(edit, &QLineEdit::textChanged, this,
                        [this, key = c.control](const QString& text) { m_logic.setText(key, text); });
                w = edit;
            }
            place(w, c.place, 1400, 330);
        } else {
            // Check boxes show yellow caption text on the grey background.
            auto* box = new QCheckBox(c.caption);
            box->setPalette(yellow);
            connect(box, &QCheckBox::toggled, this,
                    [this, key = c.control](bool on) { m_logic.setChecked(key, on); });
            w = box;
            place(w, c.place, 1200, 255, true);
        }
        w->setObjectName(objectNameOf(c.control));
        // With an empty accessible name, a check box keeps its own caption as its spoken name.
        if (const QString name = m_logic.accessibleName(c.control); !name.isEmpty())
            w->setAccessibleName(name);
        if (!c.toolTip.isEmpty())
            w->setToolTip(c.toolTip);
        // Hidden controls are still built and connected, and their values are still written on OK.
        w->setVisible(!m_logic.isHidden(c.control));
        m_controls.insert(c.control, w);
    }

    for (const PrintOptionsConfig::Button& b : config.buttons) {
        auto* button = new QPushButton(b.caption);
        button->setObjectName(b.name);
        place(button, b.place, 1250, 375, true);
        m_buttons.insert(b.name, button);
        // Buttons are wired by name: cmdOk, cmdCancel and cmdLogo have fixed roles, and any other
        // button is treated as a font button whose name looks up its font group.
        if (b.name == QLatin1String("cmdOk")) {
            button->setDefault(true);
            connect(button, &QPushButton::clicked, this, &frmPrintOptions::okClicked);
        } else if (b.name == QLatin1String("cmdCancel")) {
            connect(button, &QPushButton::clicked, this, &QDialog::reject);
        } else if (b.name == QLatin1String("cmdLogo")) {
            connect(button, &QPushButton::clicked, this, &frmPrintOptions::logoClicked);
        } else {
            connect(button, &QPushButton::clicked, this, [this, name = b.name] { fontClicked(name); });
        }
    }

    m_picture = new QLabel;
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setAlignment(Qt::AlignCenter);
    place(m_picture, config.picture, 1575, 975);
}

void frmPrintOptions::showValues()
{
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
        // Signals are blocked so that filling a box does not call setText or setChecked again.
        QSignalBlocker block(it.value());
        if (isTextControl(it.key()))
            setTextOf(it.value(), m_logic.text(it.key()));
        else if (auto* box = qobject_cast<QCheckBox*>(it.value()))
            box->setChecked(m_logic.checked(it.key()));
    }
}

void frmPrintOptions::showFonts()
{
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
        // Only edit boxes take layout fonts; check boxes keep the dialog's style.
        if (!isTextControl(it.key()))
            continue;
        QWidget* w = it.value();
        QFont font = w->font();
        QColor color = Qt::black;
        // A box in a font group shows that group's font and colour as they will print.
        if (const std::optional<LayoutFont> f = m_logic.fontOf(it.key())) {
            font = toQFont(*f);
            color = ColorValue::toQColor(f->color);
        } else {
            // Boxes of no font group keep the bold design font.
            font.setBold(true);
        }
        w->setFont(font);
        QPalette p = w->palette();
        p.setColor(QPalette::Text, color);
        w->setPalette(p);
    }
}

void frmPrintOptions::showLogo()
{
    const QImage& logo = m_logic.logo();
    // A null logo leaves the label as it is, so an unreadable file never blanks a picture already
    // shown.
    if (logo.isNull())
        return;
    m_picture->setPixmap(QPixmap::fromImage(logo).scaled(m_picture->size(), Qt::KeepAspectRatio,
                                                         Qt::SmoothTransformation));
}

// Uses the main window's shared common dialog when there is one. Otherwise it creates one owned by
// this dialog on first use and reuses it.
CommonDlg& frmPrintOptions::sharedDialog()
{
    if (MainWindowPort* main = MainWindowPort::current())
        return main->commonDialog();
    if (!m_ownDialog)
        m_ownDialog = std::make_unique<CommonDlg>(this);
    return *m_ownDialog;
}

void frmPrintOptions::fontClicked(const QString& button)
{
    CommonDlg* dlg = nullptr;
    // A configuration may ask for a private dialog, and font choices made in it never touch the
    // shared dialog's settings.
    if (m_logic.config().ownFontDialog) {
        if (!m_ownDialog)
            m_ownDialog = std::make_unique<CommonDlg>(this);
        dlg = m_ownDialog.get();
    } else {
        dlg = &sharedDialog();
    }
    if (m_logic.chooseFont(button, *dlg, this))
        showFonts();
}

void frmPrintOptions::logoClicked()
{
    if (m_logic.chooseLogo(sharedDialog(), this))
        showLogo();
}

void frmPrintOptions::okClicked()
{
    // The wait cursor covers the settings write and is restored before any message is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString failure = m_logic.save();
    QApplication::restoreOverrideCursor();
    // On failure the dialog stays open with the user's edits, since save has written nothing.
    if (failure.isEmpty())
        accept();
    else
        messages().info(failure);
}
