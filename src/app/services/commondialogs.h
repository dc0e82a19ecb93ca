#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// The platform's standard dialogs as the common-dialog control asks for them.
// Each call runs one dialog modally and answers nullopt when the user
// cancelled. The program uses the Qt dialogs; tests install a double that
// answers from a script, so no real dialog ever appears in a test.
class CommonDialogs {
public:
    struct FileRequest {
        bool save = false;            // save dialog; else open
        bool confirmOverwrite = true; // save only: the dialog asks before replacing a file
        bool multiSelect = false;     // open only
        QWidget* owner = nullptr;
        QString title;
        QString initialDir;
        QString fileName;             // the proposed name
        QList<QPair<QString, QString>> filters;   // (description, pattern) pairs
        int filterIndex = 1;          // 1-based
        QString defaultExt;           // save only
    };

    struct FontChoice {
        QString name;
        int pointSizeTenths = 0;      // tenths of a point
        int weight = 400;             // 400 normal, 700 bold, others as the font has them
        bool italic = false;
        bool underline = false;
        bool strikeOut = false;
        quint32 color = 0;            // 24-bit value, blue in the high byte
        bool colorStep = true;        // asked of the dialog: the colour follows the font
    };

    struct PrintRequest {
        QWidget* owner = nullptr;
        QString title;
        int flags = 0;
        int minPage = 1;
        int maxPage = 1;
        int fromPage = 1;
        int toPage = 1;
        int copies = 1;
    };

    struct PrintChoice {
        int flags = 0;                // page range adds 2, collate 16, print to file 32
        int fromPage = 0;
        int toPage = 0;
        int copies = 1;
    };

    virtual ~CommonDialogs() = default;
    // Each ends the database's open reads before its dialog shows.
    // The chosen paths: one path, or several with multi-select.
    std::optional<QStringList> chooseFile(const FileRequest& request);
    // Starts from `start`; the answer carries the colour as well, chosen in a
    // step after the font unless start.colorStep is off (then start's colour).
    std::optional<FontChoice> chooseFont(QWidget* owner, const FontChoice& start);
    std::optional<quint32> chooseColor(QWidget* owner, quint32 initial, const QString& title = {});
    // The print dialog and page setup work on the program's one printer, so a
    // choice made in one window holds for everything printed afterwards.
    std::optional<PrintChoice> choosePrinter(const PrintRequest& request);
    // Page setup; true when confirmed.
    bool pageSetup(QWidget* owner);

protected:
    // The dialogs themselves, shown and answered.
    virtual std::optional<QStringList> askFile(const FileRequest& request) = 0;
    virtual std::optional<FontChoice> askFont(QWidget* owner, const FontChoice& start) = 0;
    virtual std::optional<quint32> askColor(QWidget* owner, quint32 initial, const QString& title) = 0;
    virtual std::optional<PrintChoice> askPrinter(const PrintRequest& request) = 0;
    virtual bool askPageSetup(QWidget* owner) = 0;
};
