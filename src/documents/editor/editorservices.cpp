#include "documents/editor/editorservices.h"
#include "documents/editor/standinservices.h"

namespace EditorServices {

namespace {
std::unique_ptr<DocumentServices>& current()
{
    static std::unique_ptr<DocumentServices> s;
    return s;
}
}

DocumentServices& get()
{
    if (!current())
        current() = std::make_unique<StandInServices>();
    return *current();
}

std::unique_ptr<DocumentServices> install(std::unique_ptr<DocumentServices> services)
{
    std::unique_ptr<DocumentServices> old = std::move(current());
    current() = std::move(services);
    return old;
}

}
