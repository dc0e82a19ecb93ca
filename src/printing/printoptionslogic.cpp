/*
 * Holds the editable state of a print options dialog without any widgets. load reads captions,
 * switches, fonts, the logo path and, when the config has tax, the tax keys from the settings file
 * into hashes keyed by OptionControl. The dialog reads and writes those hashes through text,
 * checked and their setters. chooseFont and chooseLogo drive a common dialog and update that
 * state, and save checks the first tax rate before handing values() to a single writeKeys call.
 * Until load runs, the hashes are empty and the six fonts are default LayoutFont values.
 */
#include "printing/printoptionslogic.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/dialogs/commondlg.h"
#include "app/settings/inifile.h"
#include "app/settings/settingskeys.h"
#include "printing/layoutdefaults.h"
#include "printing/layoutsettings.h"
#include <QLocale>
#include <cstdlib>
#include <exception>

namespace {

using T = OptionControl::Type;

// Boolean font attributes are written as the words True and False.
QString truth(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// Check boxes and tax switches are written as 1 and 0, and load reads the tax switches back
// through LayoutSettings::toSwitch.
QString onOff(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The tax controls in the order OK writes them.
const QList<OptionControl>& taxControls()
{
    // One list drives both load and values(), so the tax keys are read and written in the same
    // order. Tax2Tax1 carries index 0 because taxKey ignores the index for that type.
    static const QList<OptionControl> c = {{T::TaxRate, 1},     {T::TaxRate, 2},     {T::CalcTax, 1},
                                           {T::CalcTax, 2},     {T::TaxShipping, 1}, {T::TaxShipping, 2},
                                           {T::Tax2Tax1, 0}};
    return c;
}

// The shared common-dialog control outlives this dialog: its owner is put
// back afterwards, so no later caller finds a closed dialog as the owner.
class OwnerFor {
public:
    // Saves the dialog's current owner before setting the new one, and the destructor restores it
    // when the guard leaves scope. Because the guard is a local inside a try, that also happens
    // when ShowFont or ShowOpen throws.
    OwnerFor(CommonDlg& dlg, QWidget* owner) : m_dlg(dlg), m_previous(dlg.hOwner) { dlg.hOwner = owner; }
    ~OwnerFor() { m_dlg.hOwner = m_previous; }
    OwnerFor(const OwnerFor&) = delete;
    OwnerFor& operator=(const OwnerFor&) = delete;

private:
    CommonDlg& m_dlg;
    QWidget* m_previous;
};

}

// Only a reference to the config is kept, so the config must outlive this object. The six default
// fonts let font(n) and chooseFont index the list before load runs.
PrintOptionsLogic::PrintOptionsLogic(const PrintOptionsConfig& config, const QString& kind, QString iniPath)
    : m_config(config)
    , m_kind(kind)
    , m_iniPath(std::move(iniPath))
{
    for (int n = 1; n <= 6; ++n)
        m_fonts << LayoutFont{};
}

// Builds a readable name for caption box index. It uses fixed words for a few boxes, else the
// default caption text with & and : removed, else Spare n. Column heads then get a table prefix or
// a column suffix.
QString PrintOptionsLogic::captionWhat(int index) const
{
    const LayoutFamily family = m_config.family;
    const bool statement = family == LayoutFamily::Statement;
    // On a statement the kind itself says Vendor; in other families the purchase-side kinds count
    // as vendor. For example, a kind starting with PaymentVen makes box 0 read Vendor.
    const bool vendor = statement ? m_kind.compare(QLatin1String("Vendor"), Qt::CaseInsensitive) == 0
                                  : m_kind == QLatin1String("POrder") || m_kind == QLatin1String("Receiver")
                                        || m_kind.startsWith(QLatin1String("PaymentVen"));
    // The branch order matters. Box 1 is Number except on a statement, where the later index-1
    // branch names it Date to. Box 6 is Title in every family.
    QString what;
    // Boxes whose default caption is blank, or is the other party's.
    if (index == 0 && !statement)
        what = vendor ? QStringLiteral("Vendor") : QStringLiteral("Customer");
    else if (index == 1 && !statement)
        what = QStringLiteral("Number");
    else if (index == 6)
        what = QStringLiteral("Title");
    else if (index == 1)
        what = QStringLiteral("Date to");
    else if (index == 17 && statement)
        what = QStringLiteral("Comments");
    else if (index == 36 && family == LayoutFamily::Document)
        what = QStringLiteral("Serial");
    if (what.isEmpty()) {
        // The dialog's own default caption is preferred, and a missing or blank one falls back to
        // the printed layout's default.
        std::optional<QString> text = LayoutDefaults::caption(m_kind, LayoutReader::Dialog, index);
        if (!text || text->trimmed().isEmpty())
            text = LayoutDefaults::caption(m_kind, LayoutReader::Layout, index);
        // For example, a default of &Due date: becomes Due date once & and : are stripped and the
        // spaces collapsed.
        if (text)
            what = QString(*text).remove(QLatin1Char('&')).remove(QLatin1Char(':')).simplified();
    }
    // When neither default gives any text, the box still gets a distinct name such as Spare 12,
    // which keeps accessible names apart.
    if (what.isEmpty())
        what = QStringLiteral("Spare %1").arg(index);
    // A table's column heads say which table's: a statement has two.
    if (statement && index >= 20 && index <= 25)
        return QStringLiteral("Payments ") + what + QStringLiteral(" column");
    // On a statement, boxes 30 and up head the second table: receiving lists for vendors, invoices
    // otherwise. For example, box 31 named Date on a vendor statement gives Receiving lists Date
    // column.
    if (statement && index >= 30)
        return (vendor ? QStringLiteral("Receiving lists ") : QStringLiteral("Invoices ")) + what
            + QStringLiteral(" column");
    // Outside statements, only boxes 30 and up are column heads; boxes 20 to 29 keep the bare
    // name.
    if (index >= 30)
        return what + QStringLiteral(" column");
    return what;
}

// Scans the caption controls in the same frame that start no lower than the check box. A caption
// on the same row just to its left wins at once. Otherwise the lowest caption whose horizontal
// span contains the check box's left edge is kept as the head it stands under.
std::optional<int> PrintOptionsLogic::boxBeside(const PrintOptionsConfig::Place& check) const
{
    // On its row, ending just before it; else the column head it stands under.
    std::optional<int> under;
    int underTop = -1;
    for (const PrintOptionsConfig::Control& c : m_config.controls) {
        const PrintOptionsConfig::Place& p = c.place;
        // A caption below the check box can be neither its row partner nor the head above it.
        if (c.control.type != OptionControl::Type::Caption || p.frame != check.frame || p.top > check.top)
            continue;
        const int right = p.left + p.width;
        // For example, a caption at left 1000, width 1200, top 500 and a check box at left 2300,
        // top 540 give a right edge of 2200. The gap is 100 and the top difference 40, so that
        // caption is returned.
        if (std::abs(p.top - check.top) <= 100 && right <= check.left && check.left - right <= 300)
            return c.control.index;
        // Only captions at or above the check box reach this point, so the greatest top is the
        // caption nearest above it.
        if (p.left <= check.left && check.left < right && p.top > underTop) {
            under = c.control.index;
            underTop = p.top;
        }
    }
    return under;
}

// Captions and rate boxes are named directly. A check box is named only when its config caption is
// the don't-print text, by what it leaves out. Other control types, and check boxes with no
// neighbouring caption, get an empty name.
QString PrintOptionsLogic::accessibleName(const OptionControl& c) const
{
    switch (c.type) {
    case OptionControl::Type::Caption:
        return captionWhat(c.index) + QStringLiteral(" caption");
    case OptionControl::Type::TaxRate:
        return c.index == 1 ? QStringLiteral("Tax Rate %") : QStringLiteral("Tax2 Rate %");
    case OptionControl::Type::Check:
        break;
    default:
        return {};
    }
    // Only the config entry equal to this control and captioned with the don't-print text can
    // yield a name; any other entry is passed over.
    for (const PrintOptionsConfig::Control& control : m_config.controls) {
        if (control.control != c || control.caption != PrintOptionsConfig::dontPrint())
            continue;
        // Switch 7 leaves the logo out.
        if (c.index == 7)
            return control.caption + QStringLiteral(" logo");
        // For example, a don't-print box beside the Number caption box is named with the
        // don't-print caption, a space and Number.
        if (const std::optional<int> box = boxBeside(control.place))
            return control.caption + QLatin1Char(' ') + captionWhat(*box);
    }
    return {};
}

// The Caller case gives an empty title, so the constructor leaves whatever caption the opener
// sets.
QString PrintOptionsLogic::title() const
{
    switch (m_config.title) {
    case PrintOptionsConfig::Title::KindOptions:
        return m_kind + QStringLiteral(" Options");
    case PrintOptionsConfig::Title::Fixed:
        return m_config.fixedTitle;
    case PrintOptionsConfig::Title::Caller:
        break;
    }
    return {};
}

// Maps a tax control to its settings key for this kind. Index 1 picks the first key and any other
// index the second. Tax2Tax1, and any other type, fall through to the Tax2Tax1 key.
QString PrintOptionsLogic::taxKey(const OptionControl& c) const
{
    using K = Ini::TaxKey;
    K key = K::Tax2Tax1;
    switch (c.type) {
    case T::TaxRate:
        key = c.index == 1 ? K::TaxRate : K::TaxRate2;
        break;
    case T::CalcTax:
        key = c.index == 1 ? K::CalcTax : K::CalcTax2;
        break;
    case T::TaxShipping:
        key = c.index == 1 ? K::TaxShipping : K::TaxShipping2;
        break;
    default:
        break;
    }
    return Ini::Tax(m_kind, key).key;
}

// Reads the kind's dialog settings once and copies each value into the hashes.
void PrintOptionsLogic::load()
{
    const LayoutSettings s = LayoutSettings::read(m_iniPath, m_kind, LayoutReader::Dialog);
    for (int i : m_config.captionBoxes())
        m_texts.insert({T::Caption, i}, s.caption(i));
    // A blank title caption shows the kind name instead; for example, kind Invoice puts Invoice in
    // the title box.
    if (m_texts.value({T::Caption, 6}).trimmed().isEmpty())
        m_texts.insert({T::Caption, 6}, m_kind);
    for (int i : m_config.checkBoxes())
        m_checks.insert({T::Check, i}, s.switchOn(i));
    if (m_config.hasTax) {
        for (const OptionControl& c : taxControls()) {
            // A missing tax value reads as the text 0. Rates keep their stored text so that save
            // can check it, and switches become true only when toSwitch gives 1.
            const QString stored = s.value(taxKey(c), QStringLiteral("0"));
            if (c.type == T::TaxRate)
                m_texts.insert(c, stored);
            else
                m_checks.insert(c, LayoutSettings::toSwitch(stored) == 1);
        }
    }
    // Font numbers run from 1 in the settings and from 0 in m_fonts.
    for (int n = 1; n <= 6; ++n)
        m_fonts[n - 1] = s.font(n);
    m_logoPath = s.logoPath();
    // A logo that cannot be read leaves the box with its own picture.
    m_logo = QImage(m_logoPath);
}

// A control never loaded or set gives an empty string, since QHash::value returns a default value.
QString PrintOptionsLogic::text(const OptionControl& c) const
{
    return m_texts.value(c);
}

void PrintOptionsLogic::setText(const OptionControl& c, const QString& text)
{
    m_texts.insert(c, text);
}

// A control never loaded or set reads as unchecked.
bool PrintOptionsLogic::checked(const OptionControl& c) const
{
    return m_checks.value(c);
}

void PrintOptionsLogic::setChecked(const OptionControl& c, bool on)
{
    m_checks.insert(c, on);
}

bool PrintOptionsLogic::isHidden(const OptionControl& c) const
{
    return m_config.isHidden(c, m_kind);
}

// n runs from 1 to 6. An out-of-range n gives a default LayoutFont through QList::value rather
// than failing.
LayoutFont PrintOptionsLogic::font(int n) const
{
    return m_fonts.value(n - 1);
}

// A box takes the first font group whose source caption is the box, or whose siblings include it,
// so group order in the config settles any overlap.
std::optional<LayoutFont> PrintOptionsLogic::fontOf(const OptionControl& c) const
{
    for (const PrintOptionsConfig::FontGroup& g : m_config.fonts)
        if (c == OptionControl{T::Caption, g.source} || g.siblings.contains(c))
            return font(g.font);
    return std::nullopt;
}

// Copies the group's font into the dialog, shows the dialog under the given owner and writes the
// answer back into m_fonts. The change stays in memory until save writes values().
bool PrintOptionsLogic::chooseFont(const QString& button, CommonDlg& dlg, QWidget* owner)
{
    const PrintOptionsConfig::FontGroup* group = m_config.fontOfButton(button);
    if (!group)
        return false;
    // Taken by reference, so the dialog's answer updates the stored font in place; group->font is
    // used as a number from 1 to 6.
    LayoutFont& f = m_fonts[group->font - 1];
    try {
        dlg.CancelError = true;
        dlg.FontName = f.name;
        // The dialog is offered a whole size from 1 to 72. For example, a stored 10.5 is offered
        // as 11, and 0 or 200 are clamped to 1 and 72.
        dlg.FontSize = qBound(1, qRound(f.size), 72);
        dlg.FontBold = f.bold;
        dlg.FontItalic = f.italic;
        dlg.FontStrikethru = f.strikethru;
        dlg.FontUnderline = f.underline;
        dlg.FontColor = f.color;
        // The owner is swapped only for the ShowFont call and is restored at return or on an
        // exception.
        const OwnerFor ownedBy(dlg, owner);
        dlg.ShowFont();
        // FLAGS of 0 after ShowFont is treated as a cancel, and the stored font is left untouched.
        if (dlg.FLAGS == 0)
            return false;
        f.name = dlg.FontName;
        f.size = dlg.FontSize;
        f.bold = dlg.FontBold;
        f.italic = dlg.FontItalic;
        f.strikethru = dlg.FontStrikethru;
        f.underline = dlg.FontUnderline;
        f.color = dlg.FontColor;
        return true;
    } catch (const std::exception& e) {
        messages().error(QString::fromLocal8Bit(e.what()));
        return false;
    }
}

const QString& PrintOptionsLogic::logoFilter()
{
    // Our own default logo is a PNG, so PNG files are offered as well.
    static const QString filter = QStringLiteral("Graphic Files|*.bmp;*.gif;*.jpg;*.wmf;*.ico;*.png");
    return filter;
}

// Resets the dialog's file fields and starts it at the logo path read from the settings file with
// the data folder. A chosen path is written straight to the settings file, independent of save. It
// returns true even when the file is not a readable picture; m_logo then keeps the previous image.
bool PrintOptionsLogic::chooseLogo(CommonDlg& dlg, QWidget* owner)
{
    try {
        // Here a cancel is recognised by an empty Filename rather than by FLAGS.
        dlg.CancelError = false;
        dlg.FLAGS = 0;
        dlg.DialogTitle = QStringLiteral("Open");
        dlg.Filter = logoFilter();
        dlg.FilterIndex = 1;
        dlg.DefaultExt.clear();
        dlg.Filename = Ini::Logo().read(m_iniPath, appState().DataFolder);
        {
            // The inner scope restores the owner right after ShowOpen, before the settings are
            // written or any message is shown.
            const OwnerFor ownedBy(dlg, owner);
            dlg.ShowOpen();
        }
        if (dlg.Filename.isEmpty())
            return false;
        m_logoPath = dlg.Filename;
        Ini::Logo().write(m_iniPath, m_logoPath);
        const QImage picture(m_logoPath);
        if (picture.isNull()) {
            messages().error(QStringLiteral("Invalid picture"));
            // The path is already stored, so the caller still refreshes; the old picture stays
            // because m_logo is unchanged.
            return true;
        }
        m_logo = picture;
        return true;
    } catch (const std::exception& e) {
        messages().error(QString::fromLocal8Bit(e.what()));
        return false;
    }
}

// Keys go out in this order: caption boxes, check boxes, seven keys for each of fonts 1 to 6, then
// the tax keys when the config has tax. Hidden controls are included, and unedited boxes write
// back what load read.
QList<QPair<QString, QString>> PrintOptionsLogic::values() const
{
    QList<QPair<QString, QString>> out;
    for (int i : m_config.captionBoxes())
        out.append({LayoutSettings::captionKey(i), text({T::Caption, i})});
    for (int i : m_config.checkBoxes())
        out.append({LayoutSettings::checkKey(i), onOff(checked({T::Check, i}))});
    for (int n = 1; n <= 6; ++n) {
        const LayoutFont& f = m_fonts[n - 1];
        out.append({LayoutSettings::fontKey(n, "Bold"), truth(f.bold)});
        out.append({LayoutSettings::fontKey(n, "Name"), f.name});
        out.append({LayoutSettings::fontKey(n, "Size"), QString::number(f.size)});
        out.append({LayoutSettings::fontKey(n, "Italic"), truth(f.italic)});
        out.append({LayoutSettings::fontKey(n, "Strikethru"), truth(f.strikethru)});
        out.append({LayoutSettings::fontKey(n, "Underline"), truth(f.underline)});
        out.append({LayoutSettings::fontKey(n, "Color"), QString::number(f.color)});
    }
    if (m_config.hasTax) {
        for (const OptionControl& c : taxControls())
            out.append({taxKey(c), c.type == T::TaxRate ? text(c) : onOff(checked(c))});
    }
    return out;
}

// Only the first tax rate is checked, trimmed and parsed in the current locale, so an empty rate
// or text such as abc gives Type mismatch. On any failure nothing is written.
QString PrintOptionsLogic::save()
{
    if (m_config.hasTax) {
        bool ok = false;
        QLocale().toDouble(text({T::TaxRate, 1}).trimmed(), &ok);
        if (!ok)
            return QStringLiteral("Type mismatch");
    }
    // All keys go to the kind's section in a single writeKeys call.
    if (!IniFile(m_iniPath).writeKeys(m_kind, values()))
        return QStringLiteral("The settings file %1 could not be written.").arg(m_iniPath);
    return {};
}
