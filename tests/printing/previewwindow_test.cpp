/*
 * Exercises the preview window's controls over stubbed fixed invoices and customer statements:
 * navigation and the page box, the zoom box and fit zooms, the status line, Export and E-mail,
 * Escape, the opening size and the toolbar's names. The fixture inserts nine invoices and two
 * customers and installs stub producers for both kinds. It also installs a RecordingMail, so
 * Export and E-mail reach a recorder, and TearDown installs null again. Windows are built on the
 * shared Letter target, so page sizes in twips and centimetres follow from Letter. Tests that type
 * keys show and activate the window first so the widgets can take focus.
 */
#include "fakes.h"
#include "app/db/windowsession.h"
#include "app/core/appstate.h"
#include "mail/htmlwriter.h"
#include "previewtestsupport.h"
#include "printing/previewmail.h"
#include "printing/ui/previewwindow.h"
#include "testenv.h"
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Records what Export and E-mail ask of the HTML and e-mail subsystem.
class RecordingMail : public PreviewMail {
public:
    // The text toHtml returns, set by each Export case.
    QString html;
    struct Call {
        QString kind;
        QList<qint32> keys;
        QDate from, to;
    };
    // One entry per toHtml call and one per emailDocument call, in call order.
    QList<Call> built, mailed;
    // Parallel to mailed: entry i is the key passed with e-mail i.
    QList<qint32> first; // the key each e-mail is addressed from
    QString toHtml(const QString& kind, const QList<qint32>& keys, const QDate& from, const QDate& to) override
    {
        built.append({kind, keys, from, to});
        return html;
    }
    void emailDocument(const QString& kind, const QList<qint32>& keys, qint32 key, const QDate& from,
                       const QDate& to) override
    {
        mailed.append({kind, keys, from, to});
        first.append(key);
    }
    // The page is written as the HTML subsystem writes it.
    QString saveHtml(const QString& path, const QString& page) override { return HtmlWriter::save(path, page); }
};

class PreviewWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int k = 1; k <= 9; ++k)
            insertInvoice(data.db(), k, QStringLiteral("10%1").arg(k, 2, 10, QLatin1Char('0')));
        insertCustomer(data.db(), 1, QStringLiteral("C1"));
        insertCustomer(data.db(), 2, QStringLiteral("C2"));
        auto m = std::make_unique<RecordingMail>();
        // The raw pointer is kept before ownership moves to PreviewMail. It stays valid until
        // TearDown installs null.
        mail = m.get();
        PreviewMail::install(std::move(m));
    }
    void TearDown() override { PreviewMail::install(nullptr); }

    std::unique_ptr<PreviewWindow> open(const QString& kind, QList<qint32> keys, QDate from = {}, QDate to = {})
    {
        PreviewBatch b;
        b.iniPath = appState().iniPath();
        b.kind = kind;
        b.keys = std::move(keys);
        b.dateFrom = from;
        b.dateTo = to;
        // Dates default to invalid, as for an invoice batch without a period.
        return std::make_unique<PreviewWindow>(std::make_unique<PreviewLogic>(b, windowSession(), letterTarget()));
    }

    // The tests treat the buttons as first, previous, next and last, in that order.
    static QList<bool> buttons(PreviewWindow& w)
    {
        return {w.navButton(0)->isEnabled(), w.navButton(1)->isEnabled(), w.navButton(2)->isEnabled(),
                w.navButton(3)->isEnabled()};
    }

    // Return commits the typed text to the window.
    static void enter(QLineEdit* box, const QString& text)
    {
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    Fakes fakes;
    PreviewDatabase data;
    StubProducerScope invoices{PreviewMode::Fixed, QStringLiteral("Invoice")};
    StubProducerScope statements{PreviewMode::Fixed, QStringLiteral("Customer")};
    RecordingMail* mail = nullptr;
};
}

// The buttons and the page box over one page and over seven, while the
// batch is still being laid out and after.
TEST_F(PreviewWindowTest, PageBoxAndButtonsFollowThePage)
{
    auto one = open(QStringLiteral("Invoice"), {1});
    EXPECT_EQ(one->windowTitle(), QStringLiteral("Preview"));
    EXPECT_EQ(one->objectName(), QStringLiteral("frmPreview"));
    EXPECT_EQ(one->pageBox()->text(), QStringLiteral("1 / 1"));
    EXPECT_EQ(buttons(*one), (QList<bool>{false, false, false, false}));

    auto seven = open(QStringLiteral("Invoice"), {1, 2, 3, 4, 5, 6, 7});
    // Only page 1 is laid out yet; ">" and ">>" already lead on.
    EXPECT_EQ(seven->pageBox()->text(), QStringLiteral("1 / 1"));
    EXPECT_EQ(buttons(*seven), (QList<bool>{false, false, true, true}));
    // QTRY_VERIFY runs the event loop until layout finishes, so the rest of the batch is laid out
    // in the background.
    QTRY_VERIFY(seven->logic().layoutFinished());
    EXPECT_EQ(seven->pageBox()->text(), QStringLiteral("1 / 7"));
    EXPECT_EQ(buttons(*seven), (QList<bool>{false, false, true, true}));

    QTest::mouseClick(seven->navButton(3), Qt::LeftButton);
    EXPECT_EQ(seven->pageBox()->text(), QStringLiteral("7 / 7"));
    // On the last page, only the backward buttons are enabled.
    EXPECT_EQ(buttons(*seven), (QList<bool>{true, true, false, false}));
    QTest::mouseClick(seven->navButton(1), Qt::LeftButton);
    EXPECT_EQ(seven->pageBox()->text(), QStringLiteral("6 / 7"));
    // On page 6 of 7, both directions lead somewhere.
    EXPECT_EQ(buttons(*seven), (QList<bool>{true, true, true, true}));
}

// ">>" and a typed page that is not laid out yet finish the layout first.
TEST_F(PreviewWindowTest, UnreachedPagesAreLaidOutWhenAsked)
{
    auto w = open(QStringLiteral("Invoice"), {1, 2, 3, 4, 5, 6, 7});
    // Page 5 is current right after Enter, before any event loop runs, so the typed page is laid
    // out on the spot.
    enter(w->pageBox(), QStringLiteral("5"));
    EXPECT_EQ(w->logic().currentPage(), 5);
    auto last = open(QStringLiteral("Invoice"), {1, 2, 3, 4, 5, 6, 7});
    QTest::mouseClick(last->navButton(3), Qt::LeftButton);
    EXPECT_EQ(last->pageBox()->text(), QStringLiteral("7 / 7"));
}

TEST_F(PreviewWindowTest, TypedPagesOutsideTheBatchRewriteTheBox)
{
    auto w = open(QStringLiteral("Invoice"), {1, 2, 3, 4, 5, 6, 7});
    QTRY_VERIFY(w->logic().layoutFinished());
    struct Case {
        const char* typed;
        int page;
    };
    // Cases run in order, each starting from the page the previous one left. Zero, negative,
    // too-high and non-numeric entries keep page 3 and the box is rewritten, "3 / 7" is read as
    // page 3 and "6.5" lands on page 6.
    const QList<Case> cases = {{"3 / 7", 3}, {"0", 3}, {"-2", 3}, {"9", 3}, {"abc", 3}, {"6.5", 6}, {"7", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        enter(w->pageBox(), QString::fromLatin1(c.typed));
        EXPECT_EQ(w->logic().currentPage(), c.page);
        EXPECT_EQ(w->pageBox()->text(), QStringLiteral("%1 / 7").arg(c.page));
    }
}

// Keys typed into the zoom box: a number is taken as typed, clamped to
// 10..200 (never completed to a list entry that begins with it); anything
// else, confirmed with Enter or left with Tab, gives way to the zoom in use,
// also when that zoom was a list entry.
TEST_F(PreviewWindowTest, TypedZoomIsClampedAndAnythingElseShowsTheZoomInUse)
{
    auto w = open(QStringLiteral("Invoice"), {1});
    // The window is shown and made active so the zoom box's line edit can take focus and receive
    // the typed keys.
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    const int width100 = w->pageView()->width();
    QComboBox* zoom = w->zoomBox();
    struct Case {
        const char* typed;
        Qt::Key leave;
        const char* shown;
        double zoom;
    };
    // Each case starts from the zoom the previous one left. So "abc" after "300" shows 200, and
    // "-" after "60" keeps 60.
    const QList<Case> cases = {
        {"300", Qt::Key_Return, "200", 2.0},       {"abc", Qt::Key_Return, "200", 2.0},
        {"8", Qt::Key_Return, "10", 0.1},          {"xyz", Qt::Key_Tab, "10", 0.1},
        // Digits that begin a list entry are still the zoom typed.
        {"12", Qt::Key_Return, "12", 0.12},        {"5", Qt::Key_Return, "10", 0.1},
        {"15", Qt::Key_Return, "15", 0.15},        {"10", Qt::Key_Return, "10", 0.1},
        {"60", Qt::Key_Return, "60", 0.6},         {"-", Qt::Key_Return, "60", 0.6},
        {"Fit Page", Qt::Key_Return, "Fit Page", -1}, {"abc", Qt::Key_Return, "Fit Page", -1},
        {"12x", Qt::Key_Tab, "Fit Page", -1},
    };
    // The first Fit Page case records the fit zoom. It must differ from the 60 % before it, and
    // later fit cases must equal it.
    double fit = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        zoom->setFocus();
        zoom->lineEdit()->selectAll();
        QTest::keyClicks(zoom->lineEdit(), QString::fromLatin1(c.typed));
        QTest::keyClick(zoom->lineEdit(), c.leave);
        EXPECT_EQ(zoom->currentText(), QString::fromLatin1(c.shown));
        // A zoom of zero or below marks the cases that expect the fit zoom.
        if (c.zoom > 0) {
            EXPECT_DOUBLE_EQ(w->logic().zoom(), c.zoom);
        } else if (fit == 0) {
            fit = w->logic().zoom();
            EXPECT_NE(fit, 0.6);
        } else {
            EXPECT_DOUBLE_EQ(w->logic().zoom(), fit);
        }
    }
    // The page follows the zoom: 60 % of its width at 100 %, then the fit.
    zoom->setFocus();
    zoom->lineEdit()->selectAll();
    QTest::keyClicks(zoom->lineEdit(), QStringLiteral("60"));
    QTest::keyClick(zoom->lineEdit(), Qt::Key_Return);
    // The page width scales with the zoom: at 60 %, within a pixel of 0.6 times the 100 % width.
    EXPECT_NEAR(w->pageView()->width(), width100 * 0.6, 1.0);
    // A list entry.
    zoom->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand as a user pick
    // would. Entry 0 proves to be 200 %.
    emit zoom->activated(0);
    EXPECT_DOUBLE_EQ(w->logic().zoom(), 2.0);
    EXPECT_NEAR(w->pageView()->width(), width100 * 2.0, 2.0);
}

// The fit zooms over a viewing area in twips; the fixed preview leaves a
// gap of 1400 twips, the template preview twice its margins.
TEST_F(PreviewWindowTest, FitPageTakesTheSmallerFit)
{
    auto w = open(QStringLiteral("Invoice"), {1});
    PreviewLogic& l = w->logic();
    const PreviewLogic::ViewArea wideLow{20000, 6000, 300, 300};
    const PreviewLogic::ViewArea narrowTall{8000, 30000, 300, 300};
    struct Case {
        const char* name;
        PreviewLogic::ViewArea area;
        const char* entry;
        double zoom;
    };
    // Letter is 12240 × 15840 twips. For narrowTall, (8000 − 300 − 1400) / 12240 ≈ 0.515, below
    // its height fit of about 1.79, so Fit Page takes the width. For wideLow, 4300 / 15840 ≈ 0.271
    // beats about 1.50. The 1500 area gives under 0.01 and clamps to 0.10; the 90000 area clamps
    // to 2.00.
    const QList<Case> cases = {
        {"fit width", narrowTall, "Fit Width", (8000 - 300 - 1400) / 12240.0},
        {"fit height", wideLow, "Fit Height", (6000 - 300 - 1400) / 15840.0},
        {"fit page, wide and low", wideLow, "Fit Page", (6000 - 300 - 1400) / 15840.0},
        {"fit page, narrow and tall", narrowTall, "Fit Page", (8000 - 300 - 1400) / 12240.0},
        {"clamped low", {1500, 1500, 0, 0}, "Fit Page", 0.10},
        {"clamped high", {90000, 90000, 0, 0}, "Fit Page", 2.00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(l.chooseZoom(QString::fromLatin1(c.entry), c.area));
        EXPECT_NEAR(l.zoom(), c.zoom, 1e-9);
    }
}

TEST_F(PreviewWindowTest, StatusLineShowsTheLetterPage)
{
    auto w = open(QStringLiteral("Invoice"), {1});
    // Letter is 8.5 × 11 inches, which is 21.59 × 27.94 cm.
    EXPECT_EQ(w->pageSizeLabel()->text(), QStringLiteral("21.59cm x 27.94cm"));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblRecord"))->text(), QStringLiteral("Record:"));
    // The real window, for a look.
    w->show();
    // Saves a screenshot for a person to inspect. Only the save itself is checked.
    EXPECT_TRUE(w->grab().save(testOutputDir() + QStringLiteral("/preview-window.png")));
}

// Export: the suggested name is the kind and the last number laid out; no
// dialog for HTML shorter than two characters; the chosen file gets the
// HTML and a CR LF, in ASCII with numeric references.
TEST_F(PreviewWindowTest, ExportSuggestsKindAndNumberAndWritesTheFile)
{
    const QString target = data.dataFile(QStringLiteral("out.htm"));
    struct Case {
        const char* name;
        QString kind;
        QList<qint32> keys;
        QString html;
        QString suggested; // empty: no dialog
    };
    // The suggested name is the kind plus the last number laid out: key 6 closes the batch {2, 1,
    // 6}, giving 1006. The stub reads only InvNomer or PaymentNomer, so a statement gets the bare
    // kind.
    const QList<Case> cases = {
        {"one invoice", QStringLiteral("Invoice"), {4}, QStringLiteral("<p>4 \u0416</p>"), QStringLiteral("Invoice1004")},
        {"a batch", QStringLiteral("Invoice"), {2, 1, 6}, QStringLiteral("<p>b</p>"), QStringLiteral("Invoice1006")},
        {"a statement", QStringLiteral("Customer"), {1}, QStringLiteral("<p>s</p>"), QStringLiteral("Customer")},
        {"next to nothing", QStringLiteral("Invoice"), {1}, QStringLiteral(" x"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(target);
        fakes.dialogs->fileRequests.clear();
        mail->html = c.html;
        // A file answer is queued only for cases expecting a dialog, so an unexpected dialog finds
        // nothing to return.
        if (!c.suggested.isEmpty())
            fakes.dialogs->files.push_back(QStringList{target});
        auto w = open(c.kind, c.keys);
        w->findChild<QPushButton*>(QStringLiteral("cmdExport"))->click();
        ASSERT_EQ(mail->built.last().keys, c.keys);
        if (c.suggested.isEmpty()) {
            EXPECT_TRUE(fakes.dialogs->fileRequests.isEmpty());
            EXPECT_FALSE(QFile::exists(target));
            continue;
        }
        ASSERT_EQ(fakes.dialogs->fileRequests.size(), 1);
        const auto& r = fakes.dialogs->fileRequests[0];
        EXPECT_TRUE(r.save);
        EXPECT_EQ(r.title, QStringLiteral("Save document as html file"));
        EXPECT_EQ(r.fileName, c.suggested);
        EXPECT_EQ(r.defaultExt, QStringLiteral("htm"));
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The file is Latin-1 bytes with U+0416 written as the numeric reference &#1046; (0x416 =
        // 1046), followed by CR LF.
        EXPECT_EQ(f.readAll(), QString(c.html).replace(QChar(0x416), QLatin1String("&#1046;")).toLatin1() + "\r\n");
    }
}

TEST_F(PreviewWindowTest, EmailSendsTheBatchAddressedFromItsFirstKey)
{
    const QDate from(2026, 1, 1), to(2026, 1, 31);
    // Each window is a temporary that is destroyed after its click. The keys keep their given
    // order, so the e-mails are addressed from keys 3 and 2.
    open(QStringLiteral("Invoice"), {3, 1})->findChild<QToolButton*>(QStringLiteral("cmdEmail"))->click();
    open(QStringLiteral("Customer"), {2, 1}, from, to)->findChild<QToolButton*>(QStringLiteral("cmdEmail"))->click();
    ASSERT_EQ(mail->mailed.size(), 2);
    EXPECT_EQ(mail->mailed[0].kind, QStringLiteral("Invoice"));
    EXPECT_EQ(mail->mailed[0].keys, (QList<qint32>{3, 1}));
    EXPECT_EQ(mail->first, (QList<qint32>{3, 2}));
    // An invoice batch opened without dates passes invalid dates on.
    EXPECT_FALSE(mail->mailed[0].from.isValid());
    EXPECT_EQ(mail->mailed[1].kind, QStringLiteral("Customer"));
    EXPECT_EQ(mail->mailed[1].keys, (QList<qint32>{2, 1}));
    EXPECT_EQ(mail->mailed[1].from, from);
    EXPECT_EQ(mail->mailed[1].to, to);
}

TEST_F(PreviewWindowTest, EscClosesTheWindow)
{
    auto w = open(QStringLiteral("Invoice"), {1});
    w->show();
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(PreviewWindowTest, OpensWideEnoughForAPagesWholeWidthOnItsScreen)
{
    auto w = open(QStringLiteral("Invoice"), {1});
    const QSize page = w->pageView()->size();
    // At 100 %, the page view is the Letter width of 8.5 inches at the window's logical DPI.
    EXPECT_EQ(page.width(), qRound(8.5 * w->logicalDpiX())) << "a Letter page at 100 %";
    // On a 1400 x 1000 screen the whole width shows, and as much height as there is.
    const QSize chrome(24, 80);
    const QSize large = PreviewWindow::openingSize(page, chrome, QRect(0, 0, 1400, 1000));
    EXPECT_EQ(large.width(), page.width() + chrome.width());
    // On the large screen, the width is the page plus the chrome, and the height is the screen
    // less 48. On the small one, both are bounded to 16 and 48 less than the screen.
    EXPECT_EQ(large.height(), 1000 - 48);
    // A smaller screen bounds it.
    EXPECT_EQ(PreviewWindow::openingSize(page, chrome, QRect(0, 0, 800, 600)), QSize(800 - 16, 600 - 48));

    // As it opens here: the page's whole width in view, or the screen's width taken.
    w->show();
    const QRect available = w->screen()->availableGeometry();
    // Depends on the real screen: either the window is narrower than the limit and its viewport
    // shows the whole page width, or it took the screen width less 16.
    if (w->width() < available.width() - 16)
        EXPECT_GE(w->pageArea()->viewport()->width(), page.width());
    else
        EXPECT_EQ(w->width(), available.width() - 16);
}

TEST_F(PreviewWindowTest, ThePrintButtonShowsAPrinterAndIsNamedPrint)
{
    auto w = open(QStringLiteral("Invoice"), {1});
    QToolButton* print = w->printButton();
    EXPECT_EQ(print->toolTip(), QStringLiteral("Print"));
    EXPECT_EQ(print->accessibleName(), QStringLiteral("Print"));
    ASSERT_FALSE(print->icon().isNull());
    // Compares against the style's save icon, so the print button does not show a disk image.
    const QImage disk = w->style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(16).toImage();
    EXPECT_NE(print->icon().pixmap(16).toImage(), disk);
    // Each navigation button's accessible name must match its tooltip.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w->navButton(i)->accessibleName(), w->navButton(i)->toolTip());
    EXPECT_EQ(w->zoomBox()->accessibleName(), QStringLiteral("Zoom"));
    EXPECT_EQ(w->pageBox()->accessibleName(), QStringLiteral("Page"));
}
