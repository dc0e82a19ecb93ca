#pragma once
#include <QDialog>
#include <QPoint>
#include <optional>

class ListPane;
class PickerMenu;
struct ListKind;

// The modal pickers through which the editors choose: the card picker
// (CustomerListN: a customer, vendor or product, kept by its editor and
// shown again for every choice, standing on the key it is given) and the
// document picker (InvoiceList: one source document, made for one choice;
// with a party only that party's documents). Both are the shared list pane
// in a sizable tool window with the pane's bar along its bottom edge and
// their own sort menu as the grid's context menu; Select (Enter) chooses,
// Close (Esc) chooses nothing.
class ListPicker : public QDialog {
    Q_OBJECT
public:
    // party: 1 or more lists only that party's documents (document pickers).
    ListPicker(const ListKind& kind, qint32 party, QWidget* parent = nullptr);
    // The unload: the window's size is stored for the kind's next picker.
    ~ListPicker() override;

    // One choice: loads at the first show, stands on `key` (card pickers),
    // opens at `topLeft` and shows modally. The chosen key, -1 for none.
    qint32 choose(qint32 key, const std::optional<QPoint>& topLeft = std::nullopt);

    ListPane& pane() const { return *m_pane; }
    PickerMenu& sortMenu() const { return *m_menu; }

    // Out: the chosen key, -1 when nothing was chosen.
    qint32 pbInvKey = -1;

    // Select and a double click: the current row's key (-1 without one).
    void cmdSelect_Click();
    // Close: nothing chosen.
    void cmdClose_Click();
    // Esc and the close box run Close.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applySize();
    void storeSize();
    void buildMenu();

    const ListKind& m_kind;
    PickerMenu* m_menu = nullptr;
    ListPane* m_pane = nullptr;
    bool m_loaded = false;
};
