#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class QWidget;

// The common-dialog control: the caller sets the properties, calls one Show
// operation, which runs the standard dialog modally (through commonDialogs()),
// and reads the results back from the properties. Every property keeps its
// value between calls, so each caller sets what it needs before each call.
//
// Every Show operation returns false when the user cancelled. With CancelError
// set, a cancel of the open, save, colour and page-setup dialogs also leaves
// error 32755 "Cancel was selected." in ErrorNumber and ErrorDescription (a
// result, never an exception: a slot that forgot to look cannot end the
// program); a cancel of the font and print dialogs sets FLAGS to 0 instead.
class CommonDlg {
public:
    static constexpr int FileConfirmed = 512;   // FLAGS after a confirmed open or save
    static constexpr int FontFlags = 74051;     // FLAGS set by ShowFont
    static constexpr int CancelErrorNumber = 32755;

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
    // Save: the dialog asks before replacing a file. Off for callers that ask
    // their own question, so the user is asked once.
    bool ConfirmOverwrite = true;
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
    // The error of the last Show operation: 0, or CancelErrorNumber.
    int ErrorNumber = 0;
    QString ErrorDescription;

    bool ShowOpen();
    bool ShowSave();
    // The font dialog; with colorStep the colour dialog follows it (FontColor).
    bool ShowFont(bool colorStep = true);
    // The chosen colour; nullopt after a cancel.
    std::optional<quint32> ShowColor();
    bool ShowPrinter();
    bool ShowPageSetup();

    // Filter text as (description, pattern) pairs; a description without a
    // pattern at the end is dropped.
    static QList<QPair<QString, QString>> ConvertFilter(const QString& filter);
    // Tenths of a point to whole points, halves to the even number.
    static int roundPointSize(int tenths);

private:
    QWidget* owner() const;
    bool showFile(bool save);
    // Clears the error of an earlier call; sets it for a cancel when asked to.
    bool finish(bool confirmed, bool raisesError);
    QString withDefaultExt(const QString& path) const;

    QWidget* m_ownWindow;
};
