#pragma once
#include <QDialog>
#include <optional>

class QLineEdit;

// The shared "Find" dialog of the lists: asks for a text. Find keeps the
// text for the next search (offered selected); Cancel, or closing the
// window by its frame, answers nothing and forgets it.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent = nullptr);

    bool mbFind = false;
    QString mbSearch;

    QLineEdit* txtFind() const { return m_text; }
    void cmdFind_Click();
    void cmdCancel_Click();

    // Shows the dialog modally (modal runner); the text to find, or nullopt
    // after Cancel. A blank text is given as one space.
    static std::optional<QString> ask(QWidget* owner);

private:
    QLineEdit* m_text = nullptr;
};
