#pragma once
#include "printing/printtarget.h"
#include <QBuffer>
#include <QPdfWriter>
#include <QString>
#include <memory>

// A print target for tests: a PDF written to a file (or kept in memory),
// Letter in portrait unless told otherwise. The print dialog answers with
// `choice` (nothing: cancelled), the page setup dialog with `setupAnswer`;
// each call is counted.
class PdfTarget : public PrintTarget {
public:
    explicit PdfTarget(const QString& file = {});

    QPageLayout pageLayout() const override;
    void setPageOrientation(QPageLayout::Orientation orientation) override;
    std::optional<Choice> choosePages(QWidget* owner, int lastPage) override;
    bool pageSetup(QWidget* owner) override;
    void setCopyCount(int copies) override { this->copies = copies; }
    QPagedPaintDevice* device() override { return m_writer.get(); }
    void abandonJob() override { ++abandoned; }

    QPdfWriter& writer() { return *m_writer; }

    std::optional<Choice> choice;
    bool setupAnswer = false;
    int dialogs = 0;
    int copies = 1;
    int abandoned = 0;
    int lastPageAsked = 0;

private:
    QBuffer m_memory;
    std::unique_ptr<QPdfWriter> m_writer;
};
