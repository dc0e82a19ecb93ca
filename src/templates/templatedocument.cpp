/*
 * Reads and writes a template file as one comma-separated record per line: a document record with
 * the kind word, four band records, then one record per visible element, each starting with its
 * band's control name and its kind word. Reading splits each line at every comma, strips the
 * quotes, and fills attributes cell by cell through Cells. A cell that is missing or out of range
 * keeps the element's default. Writing builds each record through RecordWriter, which quotes texts
 * and remembers the first text that would break a record. serialize then picks Windows-1252 or
 * UTF-8 with a mark; load and save wrap parse and serialize with file checks.
 */
#include "templates/templatedocument.h"
#include "app/util/windows1252.h"
#include "templates/templatecodec.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringConverter>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

namespace {

// Marks a UTF-8 file: parse strips it before decoding, and serialize puts it first when the text
// has no Windows-1252 form.
const QByteArray kBom("\xEF\xBB\xBF");
// The default range for whole-number cells, so a position like "5e9" is refused and the attribute
// keeps its value.
constexpr double kMaxWhole = 1000000;

// The cells of one record, read one attribute at a time: a cell that is
// missing or does not convert leaves the attribute as it was.
class Cells {
public:
    explicit Cells(QStringList cells) : m_cells(std::move(cells)) {}
    int size() const { return static_cast<int>(m_cells.size()); }
    QString at(int i) const { return i < size() ? m_cells.at(i) : QString(); }

    void text(int i, QString& out) const
    {
        if (i < size())
            out = m_cells.at(i);
    }
    void word(int i, const char* yes, bool& out) const
    {
        if (i < size())
            out = m_cells.at(i) == QLatin1String(yes);
    }
    // A whole number within ±limit, halves rounded to even.
    template <typename T>
    void whole(int i, T& out, double lo = -kMaxWhole, double hi = kMaxWhole) const
    {
        double v;
        if (number(i, v, lo, hi))
            out = static_cast<T>(std::nearbyint(v));
    }
    void real(int i, double& out) const
    {
        double v;
        // The range is checked on the rounded value; the value is then cut to single precision,
        // the same precision number() writes back.
        if (number(i, v, -TemplateDocument::MaxTwips, TemplateDocument::MaxTwips))
            out = static_cast<double>(static_cast<float>(v));
    }
    void colour(int i, int32_t& out) const
    {
        whole(i, out, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    }
    void fontSize(int i, double& out) const
    {
        if (i >= size())
            return;
        // Unlike the other numbers, this goes through the locale-aware conversion and is not
        // trimmed; a size outside 1 to 500 keeps the current one.
        const double v = TemplateCodec::ToDoubleLocale(m_cells.at(i));
        if (v >= 1 && v <= 500)
            out = v;
    }

private:
    // Shared check for whole() and real(): trimmed text in Qt's C-locale form, finite, and its
    // nearest whole within [lo, hi]. Example with hi 1000000: "1000000.4" rounds to 1000000 and
    // passes; "1000000.6" rounds to 1000001 and fails.
    bool number(int i, double& out, double lo, double hi) const
    {
        if (i >= size())
            return false;
        bool ok = false;
        const double v = m_cells.at(i).trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v))
            return false;
        const double r = std::nearbyint(v);
        if (r > hi || r < lo)
            return false;
        out = v;
        return true;
    }
    QStringList m_cells;
};

// Split at every comma; a cell beginning with a quote loses its first and its
// last character (a lone quote gives empty text).
QStringList splitRecord(const QString& line)
{
    // No quote handling: a comma inside a quoted text splits it, which is why the writer refuses
    // commas in texts.
    QStringList cells = line.split(u',');
    // An image's path may hold commas: its cells from 7 on are one path.
    if (cells.size() > 8 && (cells.at(1) == QLatin1String("\"image\"") || cells.at(1) == QLatin1String("image"))) {
        const QString path = cells.mid(7).join(u',');
        cells = cells.mid(0, 7);
        cells << path;
    }
    for (QString& c : cells)
        if (c.startsWith(u'"'))
            c = c.size() >= 2 ? c.mid(1, c.size() - 2) : QString();
    return cells;
}

// Maps the first cell of an element record to its band; any other name makes parse skip the
// record.
std::optional<TemplateBand> bandOfName(const QString& name)
{
    if (name == QLatin1String("picHead"))
        return TemplateBand::Head;
    if (name == QLatin1String("picItemHead"))
        return TemplateBand::ItemHead;
    if (name == QLatin1String("picItem"))
        return TemplateBand::Item;
    if (name == QLatin1String("picFooter"))
        return TemplateBand::Footer;
    return std::nullopt;
}

// Both arrays are indexed by TemplateBand's value: the control name starts element records, and
// the band word is cell 1 of a band record.
const char* const kBandControls[4] = {"picHead", "picItemHead", "picItem", "picFooter"};
const char* const kBandWords[4] = {"head", "itemhead", "item", "footer"};

// Box cells 3 to 6 go through whole(), so label, field, image and barcode positions are rounded;
// shapes and lines read them with real() instead.
void readCommon(const Cells& c, TemplateBand band, TemplateElement& e)
{
    e.band = band;
    c.whole(3, e.top);
    c.whole(4, e.left);
    c.whole(5, e.height);
    c.whole(6, e.width);
}

void readText(const Cells& c, TemplateText& e, bool field)
{
    c.colour(7, e.backColor);
    c.colour(8, e.foreColor);
    c.word(9, "bold", e.bold);
    c.word(10, "italic", e.italic);
    c.text(11, e.fontName);
    c.fontSize(12, e.fontSize);
    // The caption is decoded only when its cell exists; otherwise the text stays empty.
    if (c.size() > 13)
        e.text = TemplateCodec::DecodeTemplateText(c.at(13));
    c.text(14, e.tag);
    c.whole(15, e.alignment);
    // Labels are written with "data" in this cell, so only fields read it back.
    if (field)
        c.text(16, e.format);
    c.word(17, "underline", e.underline);
}

void readBarcode(const Cells& c, TemplateBarcode& e)
{
    c.colour(7, e.foreColor);
    c.text(8, e.fontName);
    c.fontSize(9, e.fontSize);
    c.word(10, "bold", e.bold);
    c.word(11, "italic", e.italic);
    c.word(12, "underline", e.underline);
    c.word(13, "strikethru", e.strikethru);
    c.text(14, e.token);
    c.text(15, e.typeName);
    c.text(16, e.textMarker);
    c.whole(17, e.orientation);
    c.text(18, e.code);
    c.text(19, e.caption);
}

void readShape(const Cells& c, TemplateShape& e)
{
    // Shapes and lines keep single-precision positions.
    c.real(3, e.top);
    c.real(4, e.left);
    c.real(5, e.height);
    c.real(6, e.width);
    c.colour(7, e.backColor);
    c.whole(8, e.backStyle);
    c.colour(9, e.borderColor);
    c.whole(10, e.outline);
    c.whole(11, e.borderStyle);
    c.whole(12, e.borderWidth);
    c.whole(13, e.fillStyle);
    c.text(14, e.tag);
}

void readLine(const Cells& c, TemplateLine& e)
{
    c.real(3, e.top);
    c.real(4, e.left);
    c.real(5, e.height);
    c.real(6, e.width);
    c.real(7, e.x1);
    c.real(8, e.y1);
    c.real(9, e.x2);
    c.real(10, e.y2);
    c.whole(11, e.borderStyle);
    c.whole(12, e.borderWidth);
    c.colour(13, e.color);
    c.text(14, e.tag);
}

// ---------------------------------------------------------------------------
// Writing

// A number as the file keeps it: bare, "." before a fraction, the shortest
// form that reads back as the same single-precision value.
QString number(double v)
{
    // Works on the single-precision value. With no precision given, to_chars in fixed form gives
    // the shortest digits that read back to the same float: 1440 gives "1440" and 0.5 gives "0.5".
    const float f = static_cast<float>(v);
    if (f == 0)
        return QStringLiteral("0");
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed);
    return QString::fromLatin1(buf, static_cast<qsizetype>(r.ptr - buf));
}

// Rounds half to even under the default rounding mode: 2.5 gives "2" and 3.5 gives "4".
QString whole(double v) { return QString::number(static_cast<qint64>(std::nearbyint(v))); }

// Collects one record's cells and appends them to the output at end(). A failure message outlives
// end() and keeps the first problem text for the whole document.
class RecordWriter {
public:
    RecordWriter& num(double v)
    {
        m_cells << number(v);
        return *this;
    }
    RecordWriter& whole(double v)
    {
        m_cells << ::whole(v);
        return *this;
    }
    // A text written as it stands: it must not split the record.
    RecordWriter& text(const QString& t, const char* what = nullptr)
    {
        static const QString forbidden = QStringLiteral(",\"\r\n");
        // The cell is still written after a failure; serialize throws the whole output away at the
        // end if any text failed.
        for (QChar c : t)
            if (forbidden.contains(c)) {
                if (m_failed.isEmpty())
                    m_failed = QStringLiteral("The %1 \"%2\" cannot be saved in a template: it holds a comma, "
                                              "a quote or a line break.")
                                   .arg(QString::fromLatin1(what ? what : "text"), t);
                break;
            }
        m_cells << QLatin1Char('"') + t + QLatin1Char('"');
        return *this;
    }
    RecordWriter& encoded(const QString& t)
    {
        m_cells << QLatin1Char('"') + TemplateCodec::EncodeTemplateText(t) + QLatin1Char('"');
        return *this;
    }
    // A cleared flag is written as "norm"; the reader then compares against the flag word, so any
    // cell other than that word reads as false.
    RecordWriter& word(bool on, const char* yes) { return text(on ? QString::fromLatin1(yes) : QStringLiteral("norm")); }
    // Sizes are saved as quoted whole numbers, so 8.25 and 7.8 both come back as 8.
    RecordWriter& fontSize(double size) { return text(::whole(size)); }

    void end(QString& out)
    {
        out += m_cells.join(u',');
        out += QStringLiteral("\r\n");
        m_cells.clear();
    }
    const QString& failure() const { return m_failed; }

private:
    QStringList m_cells;
    QString m_failed;
};

// The number is the element's list index plus one, counting hidden elements, so a deleted element
// leaves a gap in the numbers. parse does not read this cell back.
RecordWriter& head(RecordWriter& w, const TemplateElement& e, const char* word, int number)
{
    w.text(QString::fromLatin1(kBandControls[static_cast<int>(e.band)])).text(QString::fromLatin1(word)).num(number);
    return w;
}

}

void TemplateDocument::clear()
{
    kind.clear();
    // Resets each band to its defaults: height and width 0.
    bands = {};
    labels.clear();
    fields.clear();
    images.clear();
    barcodes.clear();
    shapes.clear();
    lines.clear();
    // The order list holds indexes into the lists just emptied, so it must be cleared with them.
    m_order.clear();
}

bool TemplateDocument::isLabelKind(const QString& k)
{
    return k == QLatin1String("Product") || k == QLatin1String("CustomerLabel") || k == QLatin1String("VendorLabel");
}

QList<TemplateDocument::Ref> TemplateDocument::recordsOn(TemplateBand b) const
{
    QList<Ref> refs;
    // Walks the record order, not the kind lists, so a band's elements keep their file order
    // across kinds.
    for (const Ref& r : m_order) {
        const TemplateElement& e = element(r);
        if (e.band == b && e.visible)
            refs.append(r);
    }
    return refs;
}

const TemplateElement& TemplateDocument::element(const Ref& r) const
{
    switch (r.kind) {
    case TemplateElementKind::Label: return labels.at(r.index);
    case TemplateElementKind::Field: return fields.at(r.index);
    case TemplateElementKind::Image: return images.at(r.index);
    case TemplateElementKind::Barcode: return barcodes.at(r.index);
    case TemplateElementKind::Shape: return shapes.at(r.index);
    // A line falls through to the return after the switch, so every kind has a path to a return.
    case TemplateElementKind::Line: break;
    }
    return lines.at(r.index);
}

TemplateDocument::ReadResult TemplateDocument::load(const QString& path, const QString& labelModeKind)
{
    // Cleared before any check, so every refusal or missing file leaves an empty document.
    clear();
    std::error_code ec;
    const auto status = std::filesystem::status(path.toStdString(), ec);
    // An error from status() counts as missing too, and like a missing file it carries no message.
    if (ec || !std::filesystem::exists(status))
        return {ReadStatus::Missing, {}};
    const QString name = QFileInfo(path).fileName();
    if (!std::filesystem::is_regular_file(status))
        return {ReadStatus::Refused, QStringLiteral("The template \"%1\" is not a file and cannot be read.").arg(name)};
    QFile file(path);
    // Checked before opening; the read below repeats the check in case the file grew in between.
    if (file.size() > MaxFileSize)
        return {ReadStatus::Refused,
                QStringLiteral("The template \"%1\" is larger than 4 MiB and was not read.").arg(name)};
    if (!file.open(QIODevice::ReadOnly))
        return {ReadStatus::Refused,
                QStringLiteral("The template \"%1\" cannot be read: %2").arg(name, file.errorString())};
    // Asking for one byte past the limit shows a file over it: exactly 4194304 bytes is read, and
    // 4194305 is refused.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (bytes.size() > MaxFileSize)
        return {ReadStatus::Refused,
                QStringLiteral("The template \"%1\" is larger than 4 MiB and was not read.").arg(name)};
    return parse(bytes, labelModeKind);
}

TemplateDocument::ReadResult TemplateDocument::parse(const QByteArray& bytes, const QString& labelModeKind)
{
    clear();
    // Without the mark the bytes are taken as Windows-1252, the form serialize writes whenever it
    // can.
    const QString content = bytes.startsWith(kBom) ? QString::fromUtf8(bytes.mid(kBom.size()))
                                                   : Windows1252::decode(bytes);
    const bool labelMode = isLabelKind(labelModeKind);
    for (QStringView lineView : QStringView(content).split(u'\n')) {
        QString line = lineView.toString();
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Blank lines, short lines and lines without a comma are skipped without error.
        if (line.size() <= 3 || !line.contains(u','))
            continue;
        const Cells c(splitRecord(line));
        // Cell 0 is compared after quote stripping, so the quoted "document" that serialize writes
        // matches. A file with no document record keeps an empty kind and is not refused in label
        // mode.
        if (c.at(0) == QLatin1String("document")) {
            kind = c.at(1);
            if (labelMode && kind != labelModeKind) {
                // A mismatch can come after elements were already added, so they are dropped here
                // too.
                clear();
                return {ReadStatus::NotLabelTemplate, QStringLiteral("It is not label template")};
            }
            continue;
        }
        const QString word = c.at(1);
        bool bandRecord = false;
        // A band record is known by its band word in cell 1 alone; its first cell ("main" when
        // written) is not checked, and the written background colour is not read.
        for (int b = 0; b < 4; ++b)
            if (word == QLatin1String(kBandWords[b])) {
                c.whole(2, bands[b].height);
                c.whole(3, bands[b].width);
                bandRecord = true;
            }
        if (bandRecord)
            continue;
        const auto band = bandOfName(c.at(0));
        if (!band)
            continue;
        if (word == QLatin1String("label") || word == QLatin1String("field")) {
            const bool field = word == QLatin1String("field");
            TemplateText e;
            // Defaults for a record too short to carry its box; readCommon overwrites them when
            // the cells exist.
            e.width = field ? 1548 : 1515;
            e.height = 285;
            readCommon(c, *band, e);
            readText(c, e, field);
            // Elements are appended as read, so indexes and record order follow the file, not the
            // numbers the file gives.
            field ? addField(e) : addLabel(e);
        } else if (word == QLatin1String("image")) {
            TemplateImage e;
            readCommon(c, *band, e);
            c.text(7, e.path);
            addImage(e);
        } else if (word == QLatin1String("barcode")) {
            TemplateBarcode e;
            readCommon(c, *band, e);
            readBarcode(c, e);
            addBarcode(e);
        } else if (word == QLatin1String("shape")) {
            TemplateShape e;
            e.band = *band;
            readShape(c, e);
            addShape(e);
        } else if (word == QLatin1String("line")) {
            TemplateLine e;
            e.band = *band;
            readLine(c, e);
            addLine(e);
        }
    }
    // An empty result means Ok with no message; records with unknown kind words have simply been
    // skipped.
    return {};
}

QByteArray TemplateDocument::serialize(QString* error) const
{
    QString out;
    RecordWriter w;
    w.text(QStringLiteral("document")).text(kind, "kind word").end(out);
    // Each band record carries its height, width and background colour, then an empty quoted cell.
    for (int b = 0; b < 4; ++b)
        w.text(QStringLiteral("main"))
            .text(QString::fromLatin1(kBandWords[b]))
            .whole(bands[b].height)
            .whole(bands[b].width)
            .whole(bands[b].backColor)
            .text(QString())
            .end(out);

    auto box = [&](const TemplateElement& e) -> RecordWriter& {
        return w.whole(e.top).whole(e.left).whole(e.height).whole(e.width);
    };
    // Records go out grouped by kind, not in record order: after a save and a reread, the order
    // becomes labels, fields, images, barcodes, shapes, lines.
    auto texts = [&](const QList<TemplateText>& list, bool field) {
        for (int i = 0; i < list.size(); ++i) {
            const TemplateText& e = list.at(i);
            if (!e.visible)
                continue;
            head(w, e, field ? "field" : "label", i + 1);
            box(e).whole(e.backColor).whole(e.foreColor).word(e.bold, "bold").word(e.italic, "italic");
            w.text(e.fontName, "font name").fontSize(e.fontSize).encoded(e.text).text(e.tag, "tag");
            // Labels have no format, so their cell holds "data".
            w.whole(e.alignment).text(field ? e.format : QStringLiteral("data"), "display format");
            w.word(e.underline, "underline").end(out);
        }
    };
    texts(labels, false);
    texts(fields, true);
    for (int i = 0; i < images.size(); ++i) {
        const TemplateImage& e = images.at(i);
        if (!e.visible)
            continue;
        head(w, e, "image", i + 1);
        box(e).text(e.path, "picture path").end(out);
    }
    for (int i = 0; i < barcodes.size(); ++i) {
        const TemplateBarcode& e = barcodes.at(i);
        if (!e.visible)
            continue;
        head(w, e, "barcode", i + 1);
        box(e).whole(e.foreColor).text(e.fontName, "font name").fontSize(e.fontSize);
        w.word(e.bold, "bold").word(e.italic, "italic").word(e.underline, "underline").word(e.strikethru, "strikethru");
        w.text(e.token, "field token").text(e.typeName, "symbology").text(e.textMarker, "text marker");
        w.whole(e.orientation).text(e.code, "barcode text").text(e.caption, "field caption").end(out);
    }
    for (int i = 0; i < shapes.size(); ++i) {
        const TemplateShape& e = shapes.at(i);
        if (!e.visible)
            continue;
        // Shapes and lines keep fractional boxes through num(); the other kinds are rounded to
        // whole twips.
        head(w, e, "shape", i + 1).num(e.top).num(e.left).num(e.height).num(e.width);
        w.whole(e.backColor).whole(e.backStyle).whole(e.borderColor).whole(e.outline).whole(e.borderStyle);
        w.whole(e.borderWidth).whole(e.fillStyle).text(e.tag, "tag").end(out);
    }
    for (int i = 0; i < lines.size(); ++i) {
        const TemplateLine& e = lines.at(i);
        if (!e.visible)
            continue;
        head(w, e, "line", i + 1).num(e.top).num(e.left).num(e.height).num(e.width);
        w.num(e.x1).num(e.y1).num(e.x2).num(e.y2).whole(e.borderStyle).whole(e.borderWidth).whole(e.color);
        w.text(e.tag, "tag").end(out);
    }
    // Any text that failed makes the whole result empty, which save reads as failure.
    if (!w.failure().isEmpty()) {
        if (error)
            *error = w.failure();
        return {};
    }
    if (error)
        error->clear();
    // Text outside Windows-1252 would be lost as "?": such a design is
    // written as UTF-8, marked so the reader knows.
    if (Windows1252::canEncode(out))
        return Windows1252::encode(out);
    // The mark tells parse to read UTF-8.
    return kBom + out.toUtf8();
}

bool TemplateDocument::save(const QString& path, QString* error) const
{
    QString why;
    const QByteArray bytes = serialize(&why);
    // A successful serialize is never empty because it always holds the document record, so empty
    // means a refused text.
    if (bytes.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only at commit; a failed open,
    // a short write or a failed commit leaves the old file whole.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("The template \"%1\" cannot be saved: %2")
                         .arg(QFileInfo(path).fileName(), file.errorString());
        return false;
    }
    return true;
}
