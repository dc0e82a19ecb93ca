#include "documents/editor/ui/editorservices.h"
#include "app/core/installedport.h"
#include <QtGlobal>

namespace EditorServices {

namespace {

// What the editors get when the program installed no services: every
// choice is "none" and no window opens, so nothing is written on a guess.
class NoServices : public DocumentServices {
public:
    qint32 pickCard(const QString&, qint32) override { return missing(0); }
    qint32 pickDocument(const QString&, qint32) override { return missing(0); }
    std::optional<QString> askFind() override { return missing(std::optional<QString>()); }
    bool showPayments(const QString&, qint32, const QString&, qint32) override { return missing(false); }
    void output(Output, const QString&, qint32) override { missing(0); }
    void labelOutput(LabelOutput, const QString&, const ProductLabel&) override { missing(0); }

private:
    template <class T>
    static T missing(T none)
    {
        qCritical("No document services are installed for the editors");
        return none;
    }
};

using Installed = InstalledPort<DocumentServices, NoServices>;

}

DocumentServices& get()
{
    return Installed::get();
}

std::unique_ptr<DocumentServices> install(std::unique_ptr<DocumentServices> services)
{
    return Installed::install(std::move(services));
}

}
