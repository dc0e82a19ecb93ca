#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <functional>

class QWidget;

// The pages the main window hosts, one per tab, and the machinery that makes
// a page's window. Each kind of page has one factory, installed by the
// subsystem that owns the page; a page nobody installed is reported as a
// missing window and the main page stays.
class MainPages {
public:
    enum class Kind { None, Company, CardList, DocumentList, Report };

    struct Page {
        int tab = 0;
        Kind kind = Kind::None;
        QString windowName;      // the window hosted ("CustomerList1", ...)
        QString regim;           // kind word of a list, empty for others
        int pbCustomer = -1;     // party filter of a list (below 1: all parties)
        QString caption;         // follows AppTitle in the main window's caption
        QString statusText;      // empty: the status line is left as it is
        QString button;          // the page button of the toolbar
    };

    static constexpr int CompanyTab = 1;
    static constexpr int ReportTab = 11;
    static constexpr int MainTab = 12;

    static const QList<Page>& table();
    // The page of a tab (1 to 12), nullptr for another number.
    static const Page* page(int tab);

    // Makes the window of a page, parented to the work area. The window
    // reads its data while it is made. nullptr when the factory refuses or
    // none is installed.
    using Factory = std::function<QWidget*(const Page&, QWidget* parent)>;
    static QWidget* create(const Page& page, QWidget* parent);
    // Installs the factory of a kind of page; an empty one removes it.
    static void setFactory(Kind kind, Factory factory);
    // Every factory removed (tests start from here).
    static void resetFactories();
    // The factories installed now, by kind; restore() puts exactly those back.
    using Snapshot = QHash<int, Factory>;
    static Snapshot snapshot();
    static void restore(Snapshot snapshot);
};
