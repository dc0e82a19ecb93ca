#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>

// The four bands of a template, in the order they stack on a page.
enum class TemplateBand { Head = 0, ItemHead = 1, Item = 2, Footer = 3 };

enum class TemplateElementKind { Label = 0, Field, Image, Barcode, Shape, Line };

// What every element has: its band, its box within the band (twips) and
// whether it is shown; a hidden element is a deleted one and is not saved.
struct TemplateElement {
    TemplateBand band = TemplateBand::Head;
    double top = 0;
    double left = 0;
    double height = 0;
    double width = 0;
    bool visible = true;
};

// A label (fixed text) or a data field (text = the field's caption, tag = its
// token, format = its display format).
struct TemplateText : TemplateElement {
    int32_t backColor = -2147483643; // system colour 5, the window background
    int32_t foreColor = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethru = false;         // kept while designing, never saved
    QString fontName = QStringLiteral("MS Sans Serif");
    double fontSize = 8.25;
    QString text;                    // decoded
    QString tag;
    int alignment = 0;               // 0 left, 1 right, 2 centred
    QString format;                  // fields only
};

struct TemplateImage : TemplateElement {
    QString path;
};

struct TemplateBarcode : TemplateElement {
    int32_t foreColor = -2147483630; // system colour 18, button text
    QString fontName = QStringLiteral("Arial");
    double fontSize = 7.8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethru = false;
    QString token;                   // empty: the code is the constant
    QString typeName;                // symbology name, empty until chosen
    QString textMarker;              // "R1" hides the digits
    int orientation = 50;            // 50 standing bars, 51 turned
    QString code;                    // the constant
    QString caption;                 // the bound field's caption
};

struct TemplateShape : TemplateElement {
    int32_t backColor = 16777215;
    int backStyle = 1;               // 0 transparent, 1 opaque
    int32_t borderColor = 0;
    int outline = 0;                 // 0 rectangle, 4 rounded rectangle
    int borderStyle = 1;
    int borderWidth = 1;
    int fillStyle = 0;               // 0 solid, 1 transparent
    QString tag;
};

struct TemplateLine : TemplateElement {
    double x1 = 180;                 // ends, from the element's top-left corner
    double y1 = 180;
    double x2 = 1512;
    double y2 = 180;
    int borderStyle = 1;
    int borderWidth = 1;
    int32_t color = 0;
    QString tag;
};

struct TemplateBandSize {
    int height = 0;
    int width = 0;
    int32_t backColor = -2147483634; // system colour 14, written, never read back
};

// One design held as a template file (".dtm"): the kind word, the four bands
// and the elements of each kind in file order. The designer and the renderer
// share this one reader and writer.
class TemplateDocument {
public:
    // A file above this size is refused unread.
    static constexpr qint64 MaxFileSize = 4 * 1024 * 1024;
    // A position or size beyond this many twips counts as unreadable.
    static constexpr double MaxTwips = 1000000;

    struct Ref {
        TemplateElementKind kind;
        int index;
        bool operator==(const Ref&) const = default;
    };

    enum class ReadStatus { Ok, Missing, Refused, NotLabelTemplate };
    struct ReadResult {
        ReadStatus status = ReadStatus::Ok;
        QString message; // for the caller to show; empty for Ok and Missing
    };

    QString kind;
    std::array<TemplateBandSize, 4> bands;
    QList<TemplateText> labels;
    QList<TemplateText> fields;
    QList<TemplateImage> images;
    QList<TemplateBarcode> barcodes;
    QList<TemplateShape> shapes;
    QList<TemplateLine> lines;

    TemplateBandSize& band(TemplateBand b) { return bands[static_cast<int>(b)]; }
    const TemplateBandSize& band(TemplateBand b) const { return bands[static_cast<int>(b)]; }

    // Empties the design: no kind word, bands of size 0, no elements.
    void clear();

    // Appends an element of a kind (numbered one above the kind's count) and
    // keeps its place in the record order; gives its index.
    int addLabel(const TemplateText& e) { return add(labels, TemplateElementKind::Label, e); }
    int addField(const TemplateText& e) { return add(fields, TemplateElementKind::Field, e); }
    int addImage(const TemplateImage& e) { return add(images, TemplateElementKind::Image, e); }
    int addBarcode(const TemplateBarcode& e) { return add(barcodes, TemplateElementKind::Barcode, e); }
    int addShape(const TemplateShape& e) { return add(shapes, TemplateElementKind::Shape, e); }
    int addLine(const TemplateLine& e) { return add(lines, TemplateElementKind::Line, e); }

    // The records in the order the file held them (then the order added).
    const QList<Ref>& order() const { return m_order; }
    // The visible elements of one band, in record order: what a renderer's
    // pass over that band walks.
    QList<Ref> recordsOn(TemplateBand b) const;
    const TemplateElement& element(const Ref& ref) const;

    // Reads a file into this design (cleared first). With a label kind given
    // ("Product", "CustomerLabel", "VendorLabel"), a file whose document
    // record names another kind is refused and the design stays empty.
    ReadResult load(const QString& path, const QString& labelModeKind = QString());
    // Reads the bytes of a file; the same rules, no size check.
    ReadResult parse(const QByteArray& bytes, const QString& labelModeKind = QString());

    // The file's bytes: Windows-1252 with CR LF, or UTF-8 with a byte-order
    // mark when some text has no Windows-1252 code. Empty with a message when
    // a value would split its record.
    QByteArray serialize(QString* error = nullptr) const;
    // Replaces the file as a whole; on failure the old file stays and the
    // message says why.
    bool save(const QString& path, QString* error = nullptr) const;

    static bool isLabelKind(const QString& kind);

private:
    template <typename T>
    int add(QList<T>& list, TemplateElementKind k, const T& e)
    {
        list.append(e);
        m_order.append({k, static_cast<int>(list.size() - 1)});
        return static_cast<int>(list.size() - 1);
    }

    QList<Ref> m_order;
};
