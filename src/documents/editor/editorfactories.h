#pragma once
#include "documents/editor/editorrequest.h"
#include <QString>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

// Opens the editors under the window names the main window's commands and
// the lists use ("Invoice", "POrder", "Receiver", "Payment", "CustDet",
// "ProduDet"). The opener's members become a typed request first; a request
// that cannot be typed (a key that is no number, an unknown kind) is
// refused with a message and opens nothing.
namespace EditorFactories {

using Factory = std::function<std::unique_ptr<QDialog>(const EditorRequest& request, QWidget* owner)>;

// The editor windows' names, in the order above.
QStringList windows();
// An editor installs itself here; an empty factory brings back the
// placeholder that shows the typed request.
void setEditor(const QString& window, Factory factory);
// Called once at start-up.
void install();

}
