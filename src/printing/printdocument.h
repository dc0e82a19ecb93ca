#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <memory>

class PageSource;
struct Session;

namespace Printing {

enum class OutputMode { Print, Preview };

// Prints or previews one stored document of a kind ("Invoice", "Order",
// "POrder", "Receiver", "Payment", "PaymentVen", ...) by its key, the way
// its kind's print options choose (fixed layout or template), read from
// the session's connection. Editors and lists call this; they never build
// pages themselves.
// The editors' form: the preview is modal; Print with the fixed layout
// prints without showing a window.
// Every form reads its print options and layouts from the settings file at iniPath.
void printDocument(Session& session, const QString& iniPath, const QString& kind, qint32 key, OutputMode mode);

// The lists' batch: the selected records of one kind in one preview beside
// the main window.
void printDocuments(Session& session, const QString& iniPath, const QString& kind, const QList<qint32>& keys);

// Account statements ("Customer" or "Vendor") of the parties for the
// period, in one preview beside the main window.
void printStatements(Session& session, const QString& iniPath, const QString& kind, const QList<qint32>& keys,
                     const QDate& from, const QDate& to);

// Pages of their own source (a report) in the fixed-layout preview, modal
// over the main window, named by the caption.
void previewPages(std::shared_ptr<PageSource> pages, const QString& caption);

// The label wizard's sheet ("Label") in the same preview.
void previewLabelSheet(std::shared_ptr<PageSource> sheet);

}
