#pragma once
#include "app/db/lastnumber.h"
#include "app/db/rowset.h"
#include "documents/editor/editorconfig.h"
#include "documents/editor/editoroutcome.h"
#include "app/core/windowrequests.h"
#include "documents/editor/editorstate.h"
#include "documents/editor/headerbinder.h"
#include "documents/editor/labelcaptions.h"
#include "documents/editor/placedservices.h"
#include "app/util/numberformats.h"
#include <QDateTime>
#include <QPoint>
#include <functional>
#include <memory>
#include <optional>

class Database;
class DocumentServices;
class LineEditor;
class PartyChooser;
class QWidget;
class RowSetModel;
struct DocumentKind;
struct Session;

// The logic of one document editor, without widgets: the header row bound
// to its boxes, the lines with their commands, the party, the state, the
// load and the one save every editor shares. An editor configures it
// (EditorConfig) and adds only its real differences; its widget shows it.
class DocumentEditor {
public:
    // The focus after a stopped save: a box index, or the party number box.
    static constexpr int PartyNumberBox = -2;
    enum class SaveResult { Saved, Stopped, Failed };

    // The session gives the number formats of the boxes and the user a save
    // records; the captions, tax defaults and print choice of the kind live
    // in the settings file at iniPath.
    DocumentEditor(EditorConfig config, Database& db, const Session& session, DocumentServices& services,
                   QString iniPath);
    ~DocumentEditor();
    DocumentEditor(const DocumentEditor&) = delete;
    DocumentEditor& operator=(const DocumentEditor&) = delete;

    // Opens the document the request names, or a new one: a new header
    // (numbers and yes/no 0, today's date, the tax defaults, the proposed
    // number, a preset party) with its first line. False (errors shown) on failure.
    bool load(const EditorRequest& request);
    // The save: checks, missing products, one transaction for header,
    // lines and LastNum, the steps after the commit, then a reload.
    SaveResult save();
    // Whether the editor may close (asks about unsaved changes); stores the
    // label captions and the tax settings for the next new document.
    bool close();

    const EditorConfig& config() const { return m_config; }
    const DocumentKind& kind() const { return *m_kind; }
    Database& database() const { return m_db; }
    const Session& session() const { return m_session; }
    const QString& iniPath() const { return m_iniPath; }
    // The session's amount format, "###,##0.00" when it has none.
    QString amountFormat() const;
    // The session's number formats: the places totals are rounded to.
    NumberFormats formats() const;
    // The services as this editor uses them: its pickers placed and kept by its window.
    DocumentServices& services() const { return *m_placed; }
    // The window says where each of its pickers opens and keeps its card pickers.
    void setPickerPlace(PlacedServices::Place place) { m_placed->setPlace(std::move(place)); }
    RowSet& header() { return m_header; }
    RowSet& lines() { return m_lines; }
    RowSetModel& lineModel() { return *m_lineModel; }
    HeaderBinder& binder() { return m_binder; }
    LineEditor& lineEditor() { return *m_lineEditor; }
    PartyChooser* party() { return m_party.get(); }
    EditorState& state() { return m_state; }
    LabelCaptions& labels() { return m_labels; }

    qint32 key() const { return m_key; }
    bool isNew() const { return m_new; }
    // The header's number as it stands.
    QString number() const;
    int focusBox() const { return m_focus; }
    // The Template layout option (stored per kind at every save).
    bool templateOption() const { return m_template; }
    void setTemplateOption(bool on);
    // The date picker for a date box; the box takes the date only when the
    // user confirmed one. True when it did. A stored document given back the
    // day it holds reads unchanged.
    bool chooseDate(int box, const QPoint& place = {}, QWidget* parent = nullptr);
    // What chooseDate opens: the box's text in, the confirmed date out. The
    // windows install theirs (the calendar); without one no date is chosen.
    using DatePicker = std::function<std::optional<QDate>(const QString& boxText, const QPoint& place, QWidget* parent)>;
    // Gives the picker replaced.
    static DatePicker setDatePicker(DatePicker picker);
    // The key of the header's party (a blank as 0).
    qint32 partyKey();
    // HidePayment 1 (in the settings file at iniPath) hides the payment
    // controls of the document editors.
    static bool paymentsHidden(const QString& iniPath);
    // The party through the picker, or by the number typed in its box; a
    // party taken marks the document changed. False when nothing changed.
    bool pickParty();
    bool partyTyped(const QString& number);
    // Leaving a header box: the binder's rules; a number box left holding no
    // number gets a message naming it (its text kept). True then.
    bool leaveBox(int box);
    // The document's paid sum from the kind's paid view (0 when none).
    double paidSum();
    EditorOutcome outcome() const;
    // Whether what a save would store differs from what the load left: the
    // header, the lines and the layout option. A blank text and a Null one
    // read alike to the clerk, and so here.
    bool differsFromLoaded() const;
    // After a cell or box was left or taken back: a document whose every
    // change was put back reads unchanged again, so Save goes off and Close
    // asks nothing.
    void settle();
    // A step inside the save's transaction that stops the save names why;
    // the message shows after the rollback, so no transaction waits on a person.
    void stopSave(const QString& message) { m_stopMessage = message; }

private:
    friend class DocumentSave;
    bool openLines(const QString& number);
    // How the ending's line names this document: by its stored number
    // ("Invoice 2"), a new one as new ("a new Invoice 3"), and a typed
    // number the save found taken as such.
    QString endingName() const;
    void fillNewHeader(const EditorRequest& request);

    EditorConfig m_config;
    const DocumentKind* m_kind;
    Database& m_db;
    const Session& m_session;
    QString m_iniPath;
    std::unique_ptr<PlacedServices> m_placed;
    RowSet m_header;
    RowSet m_lines;
    std::unique_ptr<RowSetModel> m_lineModel;
    HeaderBinder m_binder;
    LabelCaptions m_labels;
    std::unique_ptr<LineEditor> m_lineEditor;
    std::unique_ptr<PartyChooser> m_party;
    EditorState m_state;
    LastNumber m_lastNumber;
    qint32 m_key = -1;
    bool m_new = true;
    bool m_needSave = false;
    bool m_template = false;
    int m_focus = -1;
    QVariant m_loadedDateEdit;
    // The header's and the lines' values, and the layout option, as the load left them.
    QList<QVariantList> m_loadedHeader;
    QList<QVariantList> m_loadedLines;
    bool m_loadedTemplate = false;
    QString m_storedNumber;   // the number the database holds ("" for a new document)
    QString m_takenNumber;    // the number the last save found held by another document
    QString m_stopMessage;
    EditorRequest m_request;
    // A save whose COMMIT the lost connection cut: its number and the
    // DateEdit it stamped, looked for at the next save.
    struct CutSave {
        QString number;
        QVariant stamp;
    };
    std::optional<CutSave> m_cutAtCommit;
};
