#pragma once
#include "printing/printtarget.h"

class QPrinter;

// The print target on a real printer: the program's one printer, or a
// printer of the caller's. The dialogs run through the common dialogs,
// which always work on the program's printer.
class QPrinterTarget : public PrintTarget {
public:
    // The program's printer, as it is at each call.
    QPrinterTarget() = default;
    // The caller's printer, which must outlive the target.
    explicit QPrinterTarget(QPrinter& printer) : m_printer(&printer) {}

    QPageLayout pageLayout() const override;
    void setPageOrientation(QPageLayout::Orientation orientation) override;
    std::optional<Choice> choosePages(QWidget* owner, int lastPage) override;
    bool pageSetup(QWidget* owner) override;
    void setCopyCount(int copies) override;
    QPagedPaintDevice* device() override;
    void abandonJob() override;

    // Makes the program's printer the one the logic prints to.
    static void install();

private:
    QPrinter& printer() const;

    QPrinter* m_printer = nullptr;
};
