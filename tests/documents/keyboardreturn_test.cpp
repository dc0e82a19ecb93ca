#include "app/dialogs/ui/execmodalrunner.h"
#include "app/dialogs/ui/qtcommondialogs.h"
#include "app/dialogs/ui/qtmessageservice.h"
#include "app/core/mainwindowport.h"
#include "demoshopwindow.h"
#include "lists/filterlogic.h"
#include "lists/ui/filter.h"
#include "printtesttools.h"
#include "templatepieces.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <deque>
#include <functional>
#include <memory>

namespace {

// After a modal window closes, the keys typed next land in the window it was
// opened from, with no window manager to hand the keyboard back: the
// KeyboardReturn test of ctest runs this under Xvfb alone; elsewhere the
// platform hands out no keyboard to check.
class KeyboardReturn : public DemoMainWindowTest {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display: run by the KeyboardReturn test under Xvfb";
        DemoMainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The program's own runner: the dialogs really wait in exec().
        appContext().modal = std::make_unique<ExecModalRunner>();
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
    void TearDown() override
    {
        m_steps.clear();
        DemoMainWindowTest::TearDown();
    }

    // Once a modal window of the class shows, `act` is played on it (and
    // closes it, or opens the next one); a window still open after a while
    // is closed, failing the test, so a missed step never hangs the run.
    void whenShown(const char* className, std::function<void(QDialog&)> act)
    {
        auto step = std::make_unique<QTimer>();
        QTimer* timer = step.get();
        const QDeadlineTimer deadline(20000);
        QObject::connect(timer, &QTimer::timeout, [timer, className, act, deadline] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (deadline.hasExpired()) {
                timer->stop();
                ADD_FAILURE() << className << " never showed, or stayed open";
                if (d)
                    d->reject();
                return;
            }
            if (!d || !d->inherits(className) || !d->isVisible())
                return;
            timer->stop();
            act(*d);
        });
        timer->start(20);
        m_steps.push_back(std::move(step));
    }

    // The window whose widget takes a key typed now where the platform
    // sends the keyboard, once the keyboard has gone to `expected` (or a
    // while has passed); null when no window of the program has it.
    static QWidget* windowTakingKeys(QWidget* expected)
    {
        (void)QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == expected->windowHandle(); }, 3000);
        QWindow* focus = QGuiApplication::focusWindow();
        if (!focus)
            return nullptr;
        struct Catch : QObject {
            QWidget* taker = nullptr;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (e->type() == QEvent::KeyPress && o->isWidgetType() && !taker)
                    taker = static_cast<QWidget*>(o)->window();
                return false;
            }
        } keys;
        qApp->installEventFilter(&keys);
        QTest::keyClick(focus, Qt::Key_Shift);
        qApp->removeEventFilter(&keys);
        return keys.taker;
    }

    // Clicks the main window's shown button of that name (a list's command).
    void clickShown(const char* name)
    {
        QAbstractButton* button = nullptr;
        for (QAbstractButton* b : main->findChildren<QAbstractButton*>(QString::fromLatin1(name)))
            if (b->isVisible())
                button = b;
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    static void press(QDialog& d, const char* button)
    {
        auto* b = d.findChild<QAbstractButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }

    // Escape typed into the window itself.
    static void escape(QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }

    std::deque<std::unique_ptr<QTimer>> m_steps;
};

TEST_P(KeyboardReturn, TypedKeysLandInTheWindowAModalWindowWasOpenedFrom)
{
    QtMessageService boxes;
    QtCommonDialogs dialogs;
    const struct Case {
        const char* what;
        const char* list;        // the main window's list shown first
        const char* window;      // the modal window's class
        std::function<void(QDialog&)> close;
        std::function<void()> open;
    } cases[] = {
        {"Filter", "cmdInvoice", "Filter", escape, [this] { clickShown("cmdFilter"); }},
        {"Find", "cmdInvoice", "FindDialog", escape, [this] { clickShown("cmdFind"); }},
        {"Statement Options", "cmdCustomer", "frmPrintOptions", escape, [this] { clickShown("cmdOptions"); }},
        {"an editor's Close", "cmdInvoice", "QDialog", [](QDialog& d) { press(d, "cmdClose"); },
         [this] { clickShown("cmdEdit"); }},
        {"a card's Cancel", "cmdProduct", "QDialog", [](QDialog& d) { press(d, "cmdCancel"); },
         [this] { clickShown("cmdEdit"); }},
        {"a message box", "cmdInvoice", "QMessageBox", escape,
         [&] { boxes.show({QStringLiteral("Saved."), {}, MsgButtons::Ok, MsgIcon::None, MsgResult::Ok, 0, false}); }},
        {"a standard dialog", "cmdInvoice", "QColorDialog", escape, [&] { dialogs.chooseColor(main.get(), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(main->runCommand(QString::fromLatin1(c.list)));
        // Each case starts with the keyboard in the main window, whatever the last left.
        main->activateWindow();
        ASSERT_EQ(windowTakingKeys(main.get()), main.get()) << "the main window lacks the keyboard before";
        bool shown = false;
        whenShown(c.window, [&](QDialog& d) {
            shown = true;
            c.close(d);
        });
        c.open();
        EXPECT_TRUE(shown);
        EXPECT_EQ(windowTakingKeys(main.get()), main.get());
        m_steps.clear();
    }
}

// The date picker opened from the Filter gives the keyboard back to the
// Filter, and the Filter to the main window.
TEST_P(KeyboardReturn, TypedKeysLandInTheFilterAfterItsDatePicker)
{
    ASSERT_TRUE(main->runCommand(QStringLiteral("cmdInvoice")));
    QDialog* filter = nullptr;
    QWidget* afterPicker = nullptr;
    whenShown("Filter", [&](QDialog& d) {
        filter = &d;
        auto* f = static_cast<Filter*>(&d);
        f->check(FilterLogic::Row::Date)->setChecked(true);
        whenShown("Calendar", escape);
        f->calendarButton(FilterLogic::txtDateFrom)->click();
        afterPicker = windowTakingKeys(&d);
        escape(d);
    });
    clickShown("cmdFilter");
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(afterPicker, filter);
    EXPECT_EQ(windowTakingKeys(main.get()), main.get());
}

// A preview, beside the main window or modal over it or over the Label
// Wizard, its Print pressed and the pages printed to a file through the real
// print dialog: the keyboard comes back to the preview, so Esc typed next
// closes it, and the window under it has the keyboard again.
TEST_P(KeyboardReturn, EscClosesAPreviewAfterItPrintedToAFile)
{
    // The real print dialog in place of the test's stand-in, for this test only.
    struct RealDialogs {
        std::unique_ptr<CommonDialogs> kept = std::exchange(appContext().dialogs, std::make_unique<QtCommonDialogs>());
        ~RealDialogs() { appContext().dialogs = std::move(kept); }
    } real;
    // The previews open beside the program's main window, as they do in the program.
    struct Current {
        explicit Current(MainWindowPort* main) { MainWindowPort::setCurrent(main); }
        ~Current() { MainWindowPort::setCurrent(nullptr); }
    } current(main.get());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The products' label run prints through its template: a code on each label.
    TemplateDocument label = TemplatePieces::bands(QStringLiteral("Product"), {0, 0, 0, 1400});
    label.addField(TemplatePieces::field(TemplateBand::Footer, 0, QStringLiteral("aProductCode")));
    QString error;
    ASSERT_TRUE(label.save(data.file(QStringLiteral("Product.dtm")), &error)) << error.toStdString();
    const struct Case {
        const char* what;
        const char* list;
        const char* button;   // the list's button that opens the preview, or the Label Wizard
        bool wizard;          // the preview opens from the Label Wizard's Print
    } cases[] = {
        {"a label sheet's preview from Labels", "cmdProduct", "cmdPrintLabel", false},
        {"invoices' preview from Print sel.", "cmdInvoice", "cmdBatchPrint", false},
        {"an invoice's preview from View Invoice", "cmdInvoice", nullptr, false},
        {"a label sheet's preview from the Label Wizard", "cmdProduct", "cmdViewInv", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString pdf = dir.filePath(QStringLiteral("printed%1.pdf").arg(&c - cases));
        printTest::usePdfPrinter(pdf);
        ASSERT_TRUE(main->runCommand(QString::fromLatin1(c.list)));
        main->activateWindow();
        ASSERT_EQ(windowTakingKeys(main.get()), main.get()) << "the main window lacks the keyboard before";

        // The preview, modal or beside, is played on once it shows.
        bool previewShown = false;
        QString afterPrint;   // the class of the window taking the keys once printed
        bool escClosed = false;
        QTimer previewStep;
        const QDeadlineTimer deadline(20000);
        QObject::connect(&previewStep, &QTimer::timeout, [&] {
            QWidget* preview = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->inherits("PreviewWindow") && w->isVisible())
                    preview = w;
            if (!preview && !deadline.hasExpired())
                return;
            previewStep.stop();
            if (!preview)
                return;
            previewShown = true;
            whenShown("QPrintDialog", [](QDialog& print) {
                auto* buttons = print.findChild<QDialogButtonBox*>();
                QAbstractButton* ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
                EXPECT_NE(ok, nullptr) << "the print dialog has no Print button";
                if (ok)
                    ok->click();
                else
                    print.reject();
            });
            auto* print = preview->findChild<QToolButton*>(QStringLiteral("cmdPrint"));
            ASSERT_NE(print, nullptr);
            print->click();
            EXPECT_GT(QFileInfo(pdf).size(), 0) << "nothing was printed to " << pdf.toStdString() << " "
                                                << fakeMessages().texts().join(" | ").toStdString();
            QWidget* taker = windowTakingKeys(preview);
            afterPrint = taker == preview ? QStringLiteral("the preview")
                                          : QString::fromLatin1(taker ? taker->metaObject()->className() : "no window");
            if (QWindow* focus = QGuiApplication::focusWindow())
                QTest::keyClick(focus, Qt::Key_Escape);
            escClosed = !preview->isVisible();
            if (!escClosed)
                preview->close();
        });
        previewStep.start(20);
        QWidget* under = main.get();
        if (c.wizard) {
            whenShown("LabelBC", [&](QDialog& d) {
                auto* print = d.findChild<QAbstractButton*>(QStringLiteral("cmdType"));
                ASSERT_NE(print, nullptr);
                print->click();
                // The preview gone, the Label Wizard it opened from has the keyboard.
                EXPECT_EQ(windowTakingKeys(&d), &d);
                escape(d);
            });
        }
        if (c.button)
            clickShown(c.button);
        else
            ASSERT_TRUE(main->runCommand(QStringLiteral("mnuViewInv")));
        (void)QTest::qWaitFor([&] { return !previewStep.isActive(); }, 25000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(previewShown) << "no preview showed";
        EXPECT_EQ(afterPrint.toStdString(), "the preview");
        EXPECT_TRUE(escClosed);
        EXPECT_EQ(windowTakingKeys(under), under);
        m_steps.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Sqlite, KeyboardReturn, ::testing::Values(DbEngine::Sqlite), engineName);

}
