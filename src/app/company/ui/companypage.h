#pragma once
#include <QHash>
#include <QWidget>
#include <memory>

class CompanyLogic;
class QCheckBox;
class QComboBox;
class QLineEdit;
class CommentBox;
class QPushButton;
class MainWindowPort;

// The company page of tab 1 ("Our Company"): shows CompanyLogic. Its load
// runs when it is made; Save and Cancel close it, which closes the shared
// connection and returns to the main page.
class CompanyPage : public QWidget {
    Q_OBJECT
public:
    explicit CompanyPage(QWidget* parent = nullptr);
    ~CompanyPage() override;

    // The logic, or nullptr once the page has closed the connection.
    CompanyLogic* logic() const { return m_logic.get(); }

    QLineEdit* textBox(const QString& column) const;
    CommentBox* txtComments;
    QLineEdit* txtPassword;     // txtFields1(2), masked
    QCheckBox* chkAuthentication;   // chkFields(1)
    QComboBox* cmbDecimalPrice;
    QComboBox* cmbDecimalExt;
    QCheckBox* chkCalcCost;
    QCheckBox* chkHidePayment;
    QPushButton* cmdCopy;
    QPushButton* cmdDefault;
    QPushButton* cmdHelp;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void build();
    void showValues();
    void wire();
    void refreshText(const QString& column);
    void authenticationRule();
    void changed();
    // Closes the page: drops the row, the shared connection, then the main page.
    void unload();
    MainWindowPort* mainWindow() const;

    std::unique_ptr<CompanyLogic> m_logic;
    QHash<QString, QLineEdit*> m_boxes;   // by column
    bool m_loaded = false;
};
