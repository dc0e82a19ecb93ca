#include "lists/ui/listpickerservices.h"
#include "lists/ui/finddialog.h"
#include "lists/listkind.h"
#include "lists/ui/listpicker.h"
#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace {

// The object name under which a window keeps its card picker of a kind.
QString keptName(const QString& regim)
{
    return QStringLiteral("CustomerListN.") + regim;
}

// Holds a window's card picker of one kind as a plain child object, so the
// owner's own widgets are never confused with the picker's; the picker, a
// window of its own, unloads when its owner goes.
class PickerKeeper : public QObject {
public:
    PickerKeeper(QWidget& owner, const QString& regim, std::unique_ptr<ListPicker> kept)
        : QObject(&owner)
        , picker(std::move(kept))
    {
        setObjectName(keptName(regim));
    }
    std::unique_ptr<ListPicker> picker;
};

// A picker over its caller's window, so the window system keeps it on top.
void stackOver(ListPicker& picker, QWidget* owner)
{
    if (!owner || !owner->window()->windowHandle())
        return;
    picker.winId();
    if (QWindow* w = picker.windowHandle())
        w->setTransientParent(owner->window()->windowHandle());
}

}

ListPicker* ListPickerServices::keptPicker(const QWidget& owner, const QString& regim)
{
    auto* keeper = dynamic_cast<PickerKeeper*>(owner.findChild<QObject*>(keptName(regim), Qt::FindDirectChildrenOnly));
    return keeper ? keeper->picker.get() : nullptr;
}

qint32 ListPickerServices::pickCard(const QString& regim, qint32 currentKey)
{
    return pickCardAt(regim, currentKey, {});
}

qint32 ListPickerServices::pickDocument(const QString& regim, qint32 party)
{
    return pickDocumentAt(regim, party, {});
}

qint32 ListPickerServices::pickCardAt(const QString& regim, qint32 currentKey, const PickerPlace& place)
{
    const ListKind* kind = ListKind::find(regim);
    if (!kind || !kind->isCard())
        return m_typed.pickCard(regim, currentKey);
    QWidget* owner = place.owner.data();
    ListPicker* picker = owner ? keptPicker(*owner, regim) : nullptr;
    std::unique_ptr<ListPicker> once;
    if (!picker) {
        if (owner) {
            picker = (new PickerKeeper(*owner, regim, std::make_unique<ListPicker>(*kind, 0)))->picker.get();
        } else {
            once = std::make_unique<ListPicker>(*kind, 0);
            picker = once.get();
        }
    }
    stackOver(*picker, owner);
    return picker->choose(currentKey, place.topLeft);
}

qint32 ListPickerServices::pickDocumentAt(const QString& regim, qint32 party, const PickerPlace& place)
{
    const ListKind* kind = ListKind::find(regim);
    if (!kind || kind->isCard())
        return m_typed.pickDocument(regim, party);
    ListPicker picker(*kind, party >= 1 ? party : -1);
    stackOver(picker, place.owner.data());
    return picker.choose(-1, place.topLeft);
}

std::optional<QString> ListPickerServices::askFind()
{
    QWidget* owner = QApplication::activeModalWidget();
    return FindDialog::ask(owner ? owner : QApplication::activeWindow());
}
