#pragma once
#include "documents/editor/documentservices.h"
#include <memory>

namespace EditorServices {
// The services the editors use; the stand-ins until others are installed.
DocumentServices& get();
// Installs services (nullptr: the stand-ins again); gives the ones replaced.
std::unique_ptr<DocumentServices> install(std::unique_ptr<DocumentServices> services);
}
