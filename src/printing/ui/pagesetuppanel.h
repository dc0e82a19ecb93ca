#pragma once
#include "printing/pagesetuplogic.h"
#include <QGroupBox>

class PreviewWindow;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The page setup panel of the template preview, the frame "frmPrintOptions"
// captioned "Print Options" over the upper right of the window. The Print
// Options button shows it filled with the current values or hides it; OK
// stores the boxes and lays the batch out again, Cancel only hides it.
class PageSetupPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit PageSetupPanel(PreviewWindow& window);

    // Makes the panel the template preview's page setup.
    static void install();
    // The Print Options button: shows the window's panel, or hides it when it shows.
    static void toggle(PreviewWindow& window);

    QLineEdit* box(const QString& name) const;
    QRadioButton* orientation(int index) const { return m_orientation[index]; }
    QCheckBox* wholeDoc() const { return m_wholeDoc; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void showValues();
    void place();
    void okClicked();

    PreviewWindow& m_window;
    QLineEdit* m_top = nullptr;
    QLineEdit* m_left = nullptr;
    QLineEdit* m_bottom = nullptr;
    QLineEdit* m_right = nullptr;
    QRadioButton* m_orientation[2] = {};
    QCheckBox* m_wholeDoc = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
