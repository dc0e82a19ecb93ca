#pragma once
#include "printing/previewlogic.h"
#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolButton;

// The preview window, captioned "Preview": "frmPreview" over the fixed
// layouts and the label sheet, "frmPreviewNew" over templates. It shows one
// page of its logic at a time; pages not yet laid out are laid out in short
// slices while the window is open.
class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit PreviewWindow(std::unique_ptr<PreviewLogic> logic, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    PreviewLogic& logic() { return *m_logic; }

    // The page setup panel of the template preview, installed by its own
    // subsystem: the Print Options button hands it the window to show or
    // hide it over; once the user confirms new settings it calls reload().
    using PageSetupHook = std::function<void(PreviewWindow& window)>;
    // Gives the panel replaced.
    static PageSetupHook installPageSetupPanel(PageSetupHook panel);

    // Lays the batch out again from the settings and shows page 1 at 100 %.
    void reload();

    // The viewing area and its scroll bars in twips (the fit zooms).
    PreviewLogic::ViewArea viewArea() const;
    // Draws the current page at the zoom and updates page box and buttons.
    void refresh();

    // The window's size when it opens: the page at 100 % with the controls
    // around it (`chrome`), so its whole width shows, within the screen's
    // free area.
    static QSize openingSize(const QSize& page, const QSize& chrome, const QRect& available);

    // The controls, by their names (tests drive them).
    QComboBox* zoomBox() const { return m_zoom; }
    QLineEdit* pageBox() const { return m_page; }
    QToolButton* navButton(int index) const { return m_nav[index]; }
    QLabel* pageView() const { return m_doc; }
    QLabel* pageSizeLabel() const { return m_pageSize; }
    QToolButton* printOptionsButton() const { return m_printOptions; }
    QToolButton* printButton() const { return m_print; }
    QScrollArea* pageArea() const { return m_cont; }

private:
    void buildControls();
    void chooseZoom(int index);
    void typeZoom();
    void zoomChanged();
    void typePage();
    void navigate(PreviewLogic::Nav nav);
    void updatePageBox();
    void layoutSlice();
    void printOptions();
    double dpi() const;
    void fitToScreen();
    QToolButton* toolButton(const QString& name, const QString& tip, const QIcon& icon);

    std::unique_ptr<PreviewLogic> m_logic;
    QPushButton* m_export = nullptr;
    QComboBox* m_zoom = nullptr;
    QToolButton* m_nav[4] = {};
    QLineEdit* m_page = nullptr;
    QToolButton* m_printOptions = nullptr;
    QToolButton* m_print = nullptr;
    QToolButton* m_email = nullptr;
    QToolButton* m_close = nullptr;
    QScrollArea* m_cont = nullptr;
    QLabel* m_doc = nullptr;
    QLabel* m_record = nullptr;
    QLabel* m_pageSize = nullptr;
    QTimer* m_slices = nullptr;
};
