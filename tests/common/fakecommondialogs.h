#pragma once
#include "app/services/commondialogs.h"
#include <QList>
#include <deque>
#include <functional>

// Answers the standard dialogs from a script, in order; nullopt (or false)
// answers a cancel. A call with no answer left fails the test and cancels.
// Records what each call asked for.
class FakeCommonDialogs : public CommonDialogs {
protected:
    std::optional<QStringList> askFile(const FileRequest& request) override;
    std::optional<FontChoice> askFont(QWidget* owner, const FontChoice& start) override;
    std::optional<quint32> askColor(QWidget* owner, quint32 initial, const QString& title) override;
    std::optional<PrintChoice> askPrinter(const PrintRequest& request) override;
    bool askPageSetup(QWidget* owner) override;

public:
    std::deque<std::optional<QStringList>> files;
    std::deque<std::optional<FontChoice>> fonts;
    std::deque<std::optional<quint32>> colors;
    std::deque<std::optional<PrintChoice>> printers;
    std::deque<bool> pageSetups;
    // Plays the user's changes to the printer in a confirmed print dialog
    // (orientation, paper); nothing when empty.
    std::function<void()> onPrint;

    QList<FileRequest> fileRequests;
    QList<FontChoice> fontStarts;
    QList<quint32> colorStarts;
    QStringList colorTitles;
    QList<PrintRequest> printRequests;
    QList<QWidget*> owners;   // owner of every call, in order
};
