#pragma once
#include "app/core/windowrequests.h"
#include <QList>
#include <QStringList>
#include <QPointer>
#include <QWidget>
#include <variant>

// Stands in for every window of the registry: records each request in the
// order asked, with its owner, and hands back a plain dialog named as the
// real window is ("Invoice", "CustDet", "frmProperties", ...). Removes its
// factories when it goes.
class RecordingWindows {
public:
    using Request = std::variant<EditorRequest, OpenSecurity, OpenDatabaseCommand, OpenTemplateDesigner,
                                 OpenLabelWizard, OpenBalanceBox, OpenPayments, OpenPrintOptions>;
    RecordingWindows();
    ~RecordingWindows();
    RecordingWindows(const RecordingWindows&) = delete;
    RecordingWindows& operator=(const RecordingWindows&) = delete;

    // The object name of the real window a request opens.
    static QString windowName(const Request& request);

    // The requests of one type, in order.
    template <class R>
    QList<R> of() const
    {
        QList<R> out;
        for (const Request& r : requests)
            if (const R* typed = std::get_if<R>(&r))
                out << *typed;
        return out;
    }

    QList<Request> requests;
    QStringList windows;   // windowName of each request
    QList<QPointer<QWidget>> owners;
};
