#pragma once
#include "printing/pageproducer.h"
#include "templates/templatedatasource.h"
#include "templates/templatedocument.h"
#include "templates/templatepictures.h"
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <memory>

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

    // A database value as a field of the given display format shows it;
    // "" for Null.
    static QString FormatValue(const QVariant& value, const QString& format);

    // Installs the renderer for every kind the template preview lays out.
    static void install();

    class Pass;

private:
    const TemplateDocument* documentOf(const QString& path);

    QString m_kind;
    QHash<QString, std::shared_ptr<TemplateDocument>> m_documents;
    TemplatePictures m_pictures;
    std::unique_ptr<TemplateDataSource> m_source;
    QStringList m_messages;
};
