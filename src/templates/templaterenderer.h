#pragma once
#include "printing/pageproducer.h"
#include "printing/textitem.h"
#include "templates/templatedatasource.h"
#include "templates/templatedocument.h"
#include "templates/templatepictures.h"
#include <QFont>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <array>
#include <memory>
#include <vector>

class TextMeasurer;

// Lays out documents, payments and card labels in the layouts drawn in the
// template designer: the head band once, the item head band, one item band
// per detail line and the footer band, moving what passes the page's
// printable bottom onto following pages. A label kind gets its footer band
// alone on a page of its own per record. One renderer serves one batch: each
// template file is read once, queries are prepared once, barcodes encoded
// once.
class TemplateRenderer : public PageProducer {
public:
    explicit TemplateRenderer(const PreviewBatch& batch);
    ~TemplateRenderer() override;

    bool layoutKey(PreviewContext& context) override;
    QStringList batchMessages() override;

    // A database value as a field of the given display format shows it,
    // prices and amounts in the given formats, any other figure as the
    // screens show it; "" for Null.
    static QString FormatValue(const QVariant& value, const QString& format, const NumberFormats& formats);

    // Installs the renderer for every kind the template preview lays out.
    static void install();

    class Pass;

private:
    // A field's or barcode's token, split once: the source letter and the
    // column; the column's index in the last record it was looked up in, with
    // that record's column count (a source gives records of one statement for
    // the whole batch).
    struct Token {
        QChar letter;
        QString column;
        bool blankColumn = true;
        mutable int at = -1;
        mutable int count = -1;
        static Token of(const QString& text);
    };
    // A template as the passes walk it: each band's visible elements in
    // record order, and the tokens by element index, so no row reparses them.
    struct Design {
        TemplateDocument doc;
        std::array<QList<TemplateDocument::Ref>, 4> bands;
        std::vector<Token> fieldTokens;
        std::vector<Token> barcodeTokens;
        const QList<TemplateDocument::Ref>& on(TemplateBand b) const { return bands[size_t(b)]; }
    };
    const Design* documentOf(const QString& path);

    // A text split for its box, by measurer, font, box width and text.
    struct SplitKey {
        const void* measurer = nullptr;
        QString face;
        float size = 0;
        float width = 0;
        int style = 0; // bold, italic, underline, strikethrough as bits
        QString text;
        bool operator==(const SplitKey&) const = default;
    };
    friend size_t qHash(const SplitKey& k, size_t seed = 0)
    {
        return qHashMulti(seed, k.measurer, k.face, k.size, k.width, k.style, k.text);
    }

    // A measuring font by face, size and style: kept whole, so the font
    // engine it found is not looked up again for every text measured.
    struct FontKey {
        QString face;
        float size = 0;
        int style = 0;
        bool operator==(const FontKey&) const = default;
    };
    friend size_t qHash(const FontKey& k, size_t seed = 0) { return qHashMulti(seed, k.face, k.size, k.style); }
    QFont fontOf(const TextItem& item);
    // Whether the text surely fits the item's box on one line: its letters'
    // widths, each measured once per font, sum to well inside the box.
    bool fitsByLetters(const TextMeasurer& measurer, const TextItem& item, const QString& text);

    QString m_kind;
    QHash<FontKey, QFont> m_fonts;
    // Widths of the Latin-1 letters by font, -1 until measured.
    struct Letters {
        const TextMeasurer* measurer = nullptr;
        std::array<float, 256> widths;
    };
    QHash<FontKey, Letters> m_letters;
    QHash<QString, std::shared_ptr<Design>> m_documents;
    TemplatePictures m_pictures;
    std::unique_ptr<TemplateDataSource> m_source;
    QStringList m_messages;
    // Splits made in this batch: a row's values are measured for its height
    // and again when placed, and short values repeat from row to row.
    QHash<SplitKey, QStringList> m_splits;
    // The detail lines' weight column, found as a token's column is.
    Token m_weight = Token::of(QStringLiteral("dTotalWeight"));
};
