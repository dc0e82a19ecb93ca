#pragma once
#include "documents/editor/documenteditor.h"

// The one save of the document editors. In this order: the checks (the
// first failure shows its message and names the box to focus; nothing is
// written); the questions about missing products and the editor's own
// steps (before any write, so no transaction waits on a person); one
// transaction for the header, the lines, the added products, the editor's
// steps' writes and LastNum, refused when another user changed the stored
// header since the load; the Template option; a reload. A failure rolls
// back, shows the provider's errors (a number taken meanwhile shows the
// "already exists" message) and keeps every change for a retry: nothing of
// the save is stored unless all of it is. A server connection lost under an
// earlier command is opened again first, through the program's connect; a
// save whose COMMIT a lost connection cut is looked for then, and one the
// server kept is shown as stored, never stored twice.
class DocumentSave {
public:
    explicit DocumentSave(DocumentEditor& editor);
    DocumentEditor::SaveResult run();

    // The number is taken by another document of the kind (case ignored).
    bool numberTaken(bool* failed = nullptr);
    // The keys of the records of the kind holding that number (case
    // ignored); nothing on a failed read (errors kept).
    static std::optional<QList<qint32>> holders(Database& db, const DocumentKind& kind, const QString& number);
    static QString changedByOtherUser();

private:
    bool check();
    // A comment longer than its box holds: keeping the part the box shows is asked first.
    bool keepsLongTexts();
    static QString longTextQuestion(const QString& field, qsizetype length);
    bool stop(const QString& text, const QString& title, int focus);
    bool unchangedSinceLoad();
    static bool isUniqueViolation(const Database& db);
    // Whether the server kept the save a lost connection cut at its COMMIT
    // (its number with the DateEdit it stamped); nothing on a failed read.
    std::optional<qint32> keptByTheServer(const DocumentEditor::CutSave& cut);
    // What follows a stored save: the editor takes the stored document (its
    // key and number) and shows it again; then `found`, when given, is said.
    DocumentEditor::SaveResult stored(qint32 key, const QString& number, int remembered, const QString& found = {});

    DocumentEditor& e;
};
