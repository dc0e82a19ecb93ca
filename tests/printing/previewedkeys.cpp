#include "printtesttools.h"
#include "previewtestsupport.h"
#include "printing/ui/previewwindow.h"
#include <QApplication>
#include <QPointer>

// Apart from the other print test tools: they read the preview windows, so
// only the window tests link them.
namespace printTest {

QList<qint32> previewedKeys(const QDialog& dialog)
{
    auto* preview = qobject_cast<PreviewWindow*>(const_cast<QDialog*>(&dialog));
    if (!preview || !preview->logic().engine())
        return {};
    return preview->logic().engine()->batch().keys;
}

}

void closePreviewWindows()
{
    QList<QPointer<PreviewWindow>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<PreviewWindow*>(w))
            windows.append(p);
    qDeleteAll(windows);
}
