#pragma once
#include <QHash>
#include <QObject>
#include <QPalette>

class DocumentEditor;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// Ties a card's boxes to the editor's header binder: each box shows its
// binder text, a typed text goes back to the binder and marks the card
// changed, leaving a box applies the binder's rules (the number box
// trimmed, numbers "0" for a blank or a text that is no number, else one
// blank for a blank), text boxes take their column's size as their
// maximum length, and a box may take a colour while it has the focus.
class CardFields : public QObject {
    Q_OBJECT
public:
    explicit CardFields(DocumentEditor& editor, QObject* parent = nullptr);

    void addLine(int box, QLineEdit* edit);
    void addText(int box, QPlainTextEdit* edit);
    void addCombo(int box, QComboBox* combo);
    // A check box of a yes/no column.
    void addCheck(const QString& column, QCheckBox* check);
    void setFocusColour(const QColor& colour) { m_focusColour = colour; }

    // Every box and check box again from the header row.
    void refresh();
    QWidget* widget(int box) const { return m_widgets.value(box); }

signals:
    // Leaving a box found a text its number may not be: a command that left it stops.
    void refused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void typed(int box, const QString& text);
    void show(int box);
    void track(int box, QWidget* w);

    DocumentEditor& m_editor;
    QHash<int, QWidget*> m_widgets;
    QHash<QString, QCheckBox*> m_checks;
    QColor m_focusColour;
    bool m_refreshing = false;
};
