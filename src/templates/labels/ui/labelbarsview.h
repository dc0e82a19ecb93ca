#pragma once
#include "printing/barcodeitem.h"
#include <QWidget>

// The label wizard's bars at real size, drawn by the same painter as the
// sheet's, so the preview shows the modules the printer will get.
class LabelBarsView : public QWidget {
    Q_OBJECT
public:
    explicit LabelBarsView(QWidget* parent = nullptr);
    // The bars in twips from the view's corner.
    void setBars(const BarcodeItem& bars);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BarcodeItem m_bars;
};
