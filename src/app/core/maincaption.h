#pragma once
#include <QString>
#include <functional>

// The program's caption: the data layer names the open database in it, the
// main window shows it. Whoever shows it installs the receiver; without one
// the caption goes nowhere.
namespace MainCaption {
using Receiver = std::function<void(const QString& caption)>;
void show(const QString& caption);
// Gives the receiver replaced.
Receiver setReceiver(Receiver receiver);
}
