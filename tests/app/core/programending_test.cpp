#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/core/mainwindowport.h"
#include "app/db/database.h"
#include "app/db/windowsession.h"
#include "app/dialogs/ui/dlgyesno.h"
#include "app/mainwindow/ui/frmmain.h"
#include "documents/editor/documenteditor.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/linetablemodel.h"
#include "documents/editor/ui/editorwindow.h"
#include "documents/editor/ui/linegridview.h"
#include "../programinprocess.h"
#include "fakes.h"
#include <QApplication>
#include <QDate>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// The box that is open when the signal comes. StoredNumberTaken edits the
// list's stored document, giving it a number another one holds.
enum class Cut { AddProducts, Stock, CloseQuestion, NumberExists, StoredNumberTaken };

struct EndingCase {
    const char* name;
    const char* newCommand;    // its New button
    const char* partyBox;
    const char* party;
    const char* table;         // the kind's header table
    Cut cut;
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

// A cut-in signal as the session's end sends it while a box waits: the
// signal, then the box's own loop runs until the ending stops it.
void signalWhileOpen()
{
    ::raise(SIGTERM);
    QEventLoop box;
    box.exec();
}

// Types into a line's cell as a user does: the first key opens the cell's
// editor, Tab leaves it (unless the editor is to stay open).
void typeCell(EditorWindow& w, int row, const QString& field, const QString& text, bool leave = true)
{
    LineGridView* grid = w.grid();
    const int column = w.gridModel()->gridColumnOf(field);
    ASSERT_GE(column, 0) << field.toStdString();
    const QModelIndex cell = w.gridModel()->index(row, column);
    grid->setFocus();
    grid->setCurrentIndex(cell);
    QTest::keyClicks(grid, text.left(1));
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
    ASSERT_NE(editor, nullptr) << field.toStdString();
    editor->selectAll();
    QTest::keyClicks(editor, text);
    if (!leave)
        return;
    QTest::keyClick(editor, Qt::Key_Tab);
    // The line's rules run after the edit.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void typeBox(QLineEdit* box, const QString& text)
{
    ASSERT_NE(box, nullptr);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

QPushButton* button(QWidget& w, const char* name)
{
    return w.findChild<QPushButton*>(QString::fromLatin1(name));
}

}

// The program's own start and loop, a new document typed, and a
// termination signal (a logout, a shutdown) while a box of its save or of
// its close waits: the box answers nothing, nothing of that save is stored,
// and the line on standard error names the document as not saved.
class ProgramEndingInASave : public ::testing::TestWithParam<EndingCase> {};

TEST_P(ProgramEndingInASave, StoresNothingAndSaysWhatWasNotSaved)
{
    const EndingCase& c = GetParam();
    ProgramInProcess program;
    ASSERT_TRUE(program.home.isValid());

    const QString newCode = QStringLiteral("NEW-LAMP-7");
    const QString ashtray = QStringLiteral("012345678913");
    QString document;   // "a new Invoice 2", as the line names it
    const QString takenNumber = QStringLiteral("7");
    bool cutOpen = false;
    fakeMessages().whileOpen = [&](const MessageRequest& box) {
        const bool mine = (c.cut == Cut::Stock && box.text.startsWith(QStringLiteral("We have only")))
            || (c.cut == Cut::CloseQuestion && box.text.contains(QStringLiteral("close the form without save")))
            || ((c.cut == Cut::NumberExists || c.cut == Cut::StoredNumberTaken)
                && box.text.contains(QStringLiteral("already exists")));
        if (!mine || cutOpen)
            return;
        cutOpen = true;
        signalWhileOpen();
    };
    fakeModal().handlers.push_back([&](QDialog& d) {
        auto* w = dynamic_cast<EditorWindow*>(&d);
        if (!w)
            return int(QDialog::Rejected);
        w->show();
        const QString kind = w->editor().kind().caption;
        if (c.cut == Cut::StoredNumberTaken) {
            const QString stored = w->box(1)->text().trimmed();
            typeBox(w->box(1), takenNumber);
            document = QStringLiteral("%1 %2 (its new number %3 is taken)").arg(kind, stored, takenNumber);
            button(*w, "cmdUpdate")->click();
            return d.exec();
        }
        typeBox(w->findChild<QLineEdit*>(QString::fromLatin1(c.partyBox)), QString::fromLatin1(c.party));
        if (c.cut == Cut::NumberExists)
            typeBox(w->box(1), QStringLiteral("1"));
        // A new document is named as new: its number names no stored one.
        document = c.cut == Cut::NumberExists ? QStringLiteral("a new %1 (number 1 is taken)").arg(kind)
                                              : QStringLiteral("a new %1 %2").arg(kind, w->box(1)->text().trimmed());
        switch (c.cut) {
        case Cut::AddProducts:
            typeCell(*w, 0, QStringLiteral("ProductCode"), newCode);
            fakeModal().handlers.push_back([&](QDialog& question) {
                EXPECT_NE(dynamic_cast<dlgYesNo*>(&question), nullptr) << question.metaObject()->className();
                cutOpen = true;
                ::raise(SIGTERM);
                return question.exec();
            });
            button(*w, "cmdUpdate")->click();
            break;
        case Cut::Stock:
            // Save's click ends the quantity's edit; the stock box that edit
            // brings shows while the save's question about the new product waits.
            typeCell(*w, 0, QStringLiteral("ProductCode"), newCode);
            QTest::keyClick(w->grid(), Qt::Key_F2);
            typeCell(*w, 1, QStringLiteral("ProductCode"), ashtray);
            typeCell(*w, 1, QStringLiteral("Quantity"), QStringLiteral("50"), false);
            fakeModal().handlers.push_back([](QDialog& question) { return question.exec(); });
            QTest::mouseClick(button(*w, "cmdUpdate"), Qt::LeftButton);
            break;
        case Cut::CloseQuestion:
            typeCell(*w, 0, QStringLiteral("ProductCode"), ashtray);
            button(*w, "cmdClose")->click();
            break;
        case Cut::NumberExists:
            typeCell(*w, 0, QStringLiteral("ProductCode"), ashtray);
            button(*w, "cmdUpdate")->click();
            break;
        case Cut::StoredNumberTaken:
            break;
        }
        return d.exec();
    });
    qint64 documentsBefore = -1;
    qint64 productsBefore = -1;
    // The first page opens the connection; then the New button.
    QTimer::singleShot(0, [&] {
        auto* main = dynamic_cast<frmMain*>(MainWindowPort::current());
        if (!main || !main->runCommand(QStringLiteral("cmdInvoice"))) {
            QCoreApplication::exit(9);
            return;
        }
        Database& db = *windowSession().DbConnection;
        if (c.cut == Cut::StoredNumberTaken) {
            // Another document holds the number; the list stays on the first.
            EXPECT_TRUE(db.exec(QStringLiteral("INSERT INTO Invoice (InvNomer, Customer, Date) VALUES (?, 1, ?)"),
                                {takenNumber, QDate(2026, 3, 15)}));
        }
        documentsBefore = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(c.table))).toLongLong();
        productsBefore = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Product")).toLongLong();
        main->runCommand(QString::fromLatin1(c.cut == Cut::StoredNumberTaken ? "mnuEdit" : c.newCommand));
    });
    const int code = program.run();
    const std::string& err = program.err;

    EXPECT_EQ(code, 0);
    EXPECT_TRUE(cutOpen) << fakeMessages().texts().join(QStringLiteral(" | ")).toStdString();
    // One line of the ending, naming the document as not saved (and nothing as saved).
    const QStringList ending = QString::fromLocal8Bit(err).split(QLatin1Char('\n')).filter(QStringLiteral("Ended by a signal"));
    EXPECT_EQ(ending, QStringList{QStringLiteral("Ended by a signal; not saved: ") + document}) << err;

    Database db;
    DbParams p;
    p.file = program.dataFolder() + QStringLiteral("/Stolvar11.sqlite");
    ASSERT_TRUE(db.open(p));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(c.table))).toLongLong(), documentsBefore);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Product")).toLongLong(), productsBefore);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Product WHERE ProductCode = ?"), {newCode}).toLongLong(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, ProgramEndingInASave,
    ::testing::Values(
        EndingCase{"InvoiceAddProducts", "cmdnewInvoice", "txtCustomNomer", "02", "Invoice", Cut::AddProducts},
        EndingCase{"InvoiceStock", "cmdnewInvoice", "txtCustomNomer", "02", "Invoice", Cut::Stock},
        EndingCase{"InvoiceClose", "cmdnewInvoice", "txtCustomNomer", "02", "Invoice", Cut::CloseQuestion},
        EndingCase{"InvoiceNumberExists", "cmdnewInvoice", "txtCustomNomer", "02", "Invoice", Cut::NumberExists},
        EndingCase{"StoredInvoiceNumberTaken", "", "", "", "Invoice", Cut::StoredNumberTaken},
        EndingCase{"SaleOrderAddProducts", "cmdNewOrder", "txtCustomNomer", "02", "SOrder", Cut::AddProducts},
        EndingCase{"SaleOrderStock", "cmdNewOrder", "txtCustomNomer", "02", "SOrder", Cut::Stock},
        EndingCase{"PurchaseOrderAddProducts", "cmdNewPorder", "txtVendorNomer", "08", "POrder", Cut::AddProducts},
        EndingCase{"PurchaseOrderClose", "cmdNewPorder", "txtVendorNomer", "08", "POrder", Cut::CloseQuestion},
        EndingCase{"ReceivingListAddProducts", "cmdnewReceive", "txtVendorNomer", "08", "Receiver", Cut::AddProducts},
        EndingCase{"ReceivingListClose", "cmdnewReceive", "txtVendorNomer", "08", "Receiver", Cut::CloseQuestion}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });
