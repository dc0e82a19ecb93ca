#pragma once
#include "app/services/commondialogs.h"

// The standard dialogs over Qt's file, font, colour, print and page-setup
// dialogs, each run through the modal runner. Qt's font dialog has no colour,
// so a colour dialog follows a confirmed font choice.
class QtCommonDialogs : public CommonDialogs {
public:
    // "Description|pattern" pairs as Qt name filters: "Zip Files (*.zip)".
    static QStringList nameFilters(const QList<QPair<QString, QString>>& filters);

protected:
    std::optional<QStringList> askFile(const FileRequest& request) override;
    std::optional<FontChoice> askFont(QWidget* owner, const FontChoice& start) override;
    std::optional<quint32> askColor(QWidget* owner, quint32 initial, const QString& title) override;
    std::optional<PrintChoice> askPrinter(const PrintRequest& request) override;
    bool askPageSetup(QWidget* owner) override;
};
