#pragma once
#include "app/core/windowrequests.h"
#include <QHash>
#include <QStringList>
#include <QString>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

// Opens the editor an EditorRequest asks for: its kind word chooses the
// window ("Invoice", "POrder", "Receiver", "Payment", "CustDet",
// "ProduDet"). An unknown kind is refused with a message and opens nothing,
// so is a new record of a kind whose New right the user lacks; an editor
// window nobody installed is reported as missing.
namespace EditorFactories {

using Factory = std::function<std::unique_ptr<QDialog>(const EditorRequest& request, QWidget* owner)>;

// The editor windows' names, in the order above.
QStringList windows();
// An editor installs itself here; an empty factory removes it.
void setEditor(const QString& window, Factory factory);
// The editors installed now, by window; restore() puts exactly those back.
using Snapshot = QHash<QString, Factory>;
Snapshot snapshot();
void restore(Snapshot snapshot);
// Installs the editors' request in the window registry; called once at start-up.
void install();

}
