/*
 * Declares the customer and vendor card window. It owns its PartyCard, exposes its boxes, labels
 * and OK button for callers to inspect, and holds raw widget pointers that build() sets.
 */
#pragma once
#include "documents/cards/partycard.h"
#include "documents/editor/ui/editorwindow.h"

class CardFields;
class QLabel;
class QLineEdit;
class QPushButton;

// The customer and vendor card window ("CustDet"): shows a PartyCard.
// OK saves and closes; Cancel drops the changes.
class PartyCardWindow : public EditorWindow {
    Q_OBJECT
public:
    PartyCardWindow(std::unique_ptr<PartyCard> card, QWidget* parent = nullptr);
    ~PartyCardWindow() override;

    // A const window still hands out the card for changes.
    PartyCard& card() const { return *m_card; }
    QLineEdit* box(int index) const;
    QLabel* balanceLabel() const { return m_balance; }
    QLabel* statusLine() const { return m_status; }
    QPushButton* okButton() const { return m_ok; }

    // The OK button's handler, also callable directly. It closes the window only when the save
    // returns Saved.
    void ok();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void showBalance();

    // Members are destroyed after the destructor body runs, so m_fields is already deleted when
    // this card goes.
    std::unique_ptr<PartyCard> m_card;
    CardFields* m_fields = nullptr;
    QLabel* m_balance = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_ok = nullptr;
};
