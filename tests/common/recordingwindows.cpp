/*
 * Installs, for each alternative of the Request variant, a factory in WindowRegistry that records
 * the request, its owner and its window name, then hands back an empty QDialog carrying that name.
 * The destructor installs empty factories for every alternative again. windowName maps each
 * request type to the object name of its window through std::visit.
 */
#include "recordingwindows.h"
#include "app/core/windowregistry.h"
#include "documents/editor/documentkind.h"
#include <QDialog>

namespace {

// The null variant pointer only lets the compiler deduce R...; the fold installs one factory per
// alternative, each capturing w by reference, so w must outlive them.
template <class... R>
void installEach(RecordingWindows& w, std::variant<R...>*)
{
    (WindowRegistry::install<R>([&w](const R& request, QWidget* owner) {
         // The three lists grow together, so the same index in each describes one request.
         w.requests << request;
         w.owners << owner;
         w.windows << RecordingWindows::windowName(request);
         auto d = std::make_unique<QDialog>(owner);
         // last() is the name appended just above.
         d->setObjectName(w.windows.last());
         return d;
     }),
     ...);
}

template <class... R>
void removeEach(std::variant<R...>*)
{
    (WindowRegistry::install<R>({}), ...);
}

}

RecordingWindows::RecordingWindows()
{
    installEach(*this, static_cast<Request*>(nullptr));
}

RecordingWindows::~RecordingWindows()
{
    // An empty factory per alternative, so no later window request reaches this destroyed object.
    removeEach(static_cast<Request*>(nullptr));
}

QString RecordingWindows::windowName(const Request& request)
{
    struct Name {
        QString operator()(const EditorRequest& r) const
        {
            // An unknown kind falls back to the kind string itself as the window name.
            const DocumentKind* kind = DocumentKinds::find(r.kind);
            return kind ? kind->window : r.kind;
        }
        QString operator()(const OpenSecurity&) const { return QStringLiteral("Security"); }
        QString operator()(const OpenDatabaseCommand&) const { return QStringLiteral("DatabaseCommand"); }
        QString operator()(const OpenTemplateDesigner&) const { return QStringLiteral("frmNewProperties"); }
        QString operator()(const OpenLabelWizard&) const { return QStringLiteral("LabelBC"); }
        QString operator()(const OpenBalanceBox&) const { return QStringLiteral("CustomData"); }
        QString operator()(const OpenPayments&) const { return QStringLiteral("PaymentInv"); }
        QString operator()(const OpenPrintOptions& r) const
        {
            using F = OpenPrintOptions::Family;
            // Payments gives "frmPropPay", Statement gives "frmPropStatement", any other family
            // gives "frmProperties".
            return r.family == F::Payments    ? QStringLiteral("frmPropPay")
                 : r.family == F::Statement ? QStringLiteral("frmPropStatement")
                                            : QStringLiteral("frmProperties");
        }
    };
    return std::visit(Name{}, request);
}
