#pragma once
#include "documents/editor/documentservices.h"
#include <memory>

namespace EditorServices {
// The services the editors use, as the program installed them. Before any
// are installed: services that choose, find and open nothing (and log that
// the program's wiring left them out).
DocumentServices& get();
// Installs services (nullptr: none again); gives the ones replaced.
std::unique_ptr<DocumentServices> install(std::unique_ptr<DocumentServices> services);
}
