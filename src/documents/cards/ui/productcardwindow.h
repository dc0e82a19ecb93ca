#pragma once
#include "documents/cards/productcard.h"
#include "documents/editor/ui/editorwindow.h"

class CardFields;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The product card window ("ProduDet"): shows a ProductCard. OK saves and
// closes; Cancel drops the changes. The opener reads pbNeedSave (true once
// anything changed), pbRepeat, pbInvKey and pbInvNomer.
class ProductCardWindow : public EditorWindow {
    Q_OBJECT
public:
    ProductCardWindow(std::unique_ptr<ProductCard> card, QWidget* parent = nullptr);
    ~ProductCardWindow() override;

    ProductCard& card() const { return *m_card; }
    QWidget* box(int index) const;
    QLabel* picture() const { return m_picture; }
    QLabel* figure(const QString& name) const;   // "lblOnhand", "lblAllocated", "lblOnOrder", "lblAvailable"
    QPushButton* okButton() const { return m_ok; }

    void ok();
    void recalculate();
    void choosePicture();
    void enlarge();
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void showPicture();
    void showStock();
    void publish();

    std::unique_ptr<ProductCard> m_card;
    CardFields* m_fields = nullptr;
    QLabel* m_picture = nullptr;
    QPushButton* m_ok = nullptr;
    QMap<QString, QLabel*> m_figures;
};
