#pragma once
#include "documents/editor/documentservices.h"
#include <memory>

// What the program's editors use of the other subsystems: the pickers they
// are given, and the windows of the other subsystems opened through the
// window registry; print and preview go to Printing, e-mail to Mail.
class ProgramDocumentServices : public DocumentServices {
public:
    explicit ProgramDocumentServices(std::unique_ptr<DocumentPickers> pickers);

    qint32 pickCard(const QString& regim, qint32 currentKey) override;
    qint32 pickDocument(const QString& regim, qint32 party) override;
    qint32 pickCardAt(const QString& regim, qint32 currentKey, const PickerPlace& place) override;
    qint32 pickDocumentAt(const QString& regim, qint32 party, const PickerPlace& place) override;
    std::optional<QString> askFind() override;
    bool showPayments(const QString& mode, qint32 key, const QString& number, qint32 party) override;
    void output(Output what, const QString& kind, qint32 key) override;
    void labelOutput(LabelOutput what, const QString& kind, const ProductLabel& product) override;

private:
    std::unique_ptr<DocumentPickers> m_pickers;
};
