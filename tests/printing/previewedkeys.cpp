#include "printtesttools.h"
#include "printing/ui/previewwindow.h"

// Apart from the other print test tools: it reads the preview window, so
// only the window tests link it.
namespace printTest {

QList<qint32> previewedKeys(const QDialog& dialog)
{
    auto* preview = qobject_cast<PreviewWindow*>(const_cast<QDialog*>(&dialog));
    if (!preview || !preview->logic().engine())
        return {};
    return preview->logic().engine()->batch().keys;
}

}
