#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <optional>
#include <stdexcept>

class QWidget;

// Thrown by ShowOpen, ShowSave, ShowColor and ShowPageSetup when the user
// cancels and CancelError is set: error 32755 "Cancel was selected.".
// A caller tells a cancel from a confirmation with
//     try { dlg.ShowOpen(); } catch (const CommonDlgCancel&) { ... }
// ShowFont and ShowPrinter never throw it; they set FLAGS to 0 instead.
class CommonDlgCancel : public std::runtime_error {
public:
    static constexpr int Number = 32755;
    CommonDlgCancel() : std::runtime_error("Cancel was selected.") {}
    int number() const { return Number; }
};

// The common-dialog control: the caller sets the properties, calls one Show
// operation, which runs the standard dialog modally (through commonDialogs()),
// and reads the results back from the properties. Every property keeps its
// value between calls, so each caller sets what it needs before each call.
//
// Open and save: set FLAGS to 0 first; an empty Filename or FLAGS 0
// afterwards means cancelled. Font and print: set CancelError true; FLAGS 0
// afterwards means cancelled.
class CommonDlg {
public:
    static constexpr int FileConfirmed = 512;   // FLAGS after a confirmed open or save
    static constexpr int FontFlags = 74051;     // FLAGS set by ShowFont

    // `ownWindow` owns the dialogs when hOwner is not set, and always the
    // colour and page-setup dialogs.
    explicit CommonDlg(QWidget* ownWindow = nullptr);
    CommonDlg(const CommonDlg&) = delete;
    CommonDlg& operator=(const CommonDlg&) = delete;

    QWidget* hOwner = nullptr;
    QString DefaultExt;
    int FLAGS = 0;
    int Copies = 0;
    int FromPage = 0;
    int ToPage = 0;
    int Min = 0;
    int Max = 0;
    bool CancelError = false;
    bool MultiSelect = false;
    // One value under two names: the proposal before a file dialog, the
    // chosen path after it.
    QString Filename;
    QString& DefaultFilename = Filename;
    QString DialogTitle;
    QString InitialDir;
    QString Filter;        // "description|pattern|description|pattern..."
    int FilterIndex = 1;
    QString FontName = QStringLiteral("Arial");
    int FontSize = 10;     // whole points
    quint32 FontColor = 0; // 24-bit value, blue in the high byte
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikethru = false;

    void ShowOpen();
    void ShowSave();
    void ShowFont();
    // The chosen colour; nullopt after a cancel when CancelError is not set.
    std::optional<quint32> ShowColor();
    void ShowPrinter();
    void ShowPageSetup();

    // Filter text as (description, pattern) pairs; a description without a
    // pattern at the end is dropped.
    static QList<QPair<QString, QString>> ConvertFilter(const QString& filter);
    // Tenths of a point to whole points, halves to the even number.
    static int roundPointSize(int tenths);

private:
    QWidget* owner() const;
    void showFile(bool save);
    QString withDefaultExt(const QString& path) const;

    QWidget* m_ownWindow;
};
