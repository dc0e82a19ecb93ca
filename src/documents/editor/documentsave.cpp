/*
 * Carries out an editor's save directly on DocumentEditor's private state. run() checks the boxes
 * and the party, asks about missing products and the editor's own steps, and only then opens one
 * transaction for the header, the lines, the editor's own writes, the balance refresh and LastNum;
 * stored() then marks the document stored and loads it again. Every question and message comes
 * before the transaction or after it ends, and stop() records which box takes the focus. A commit
 * that a lost connection cut is remembered in m_cutAtCommit, and the next save looks for it by
 * number and DateEdit stamp, so a save the server kept is shown rather than stored twice.
 */
#include "documents/editor/documentsave.h"
#include "app/core/appcontext.h"
#include "app/db/session.h"
#include "app/db/addmissingproducts.h"
#include "app/db/datachanges.h"
#include "app/db/database.h"
#include "app/db/rowsetmodel.h"
#include "app/db/schemacatalogue.h"
#include "app/settings/settingskeys.h"
#include "app/util/conversions.h"
#include "app/db/connectionerrors.h"
#include "app/util/textlimits.h"
#include "documents/calc/amounttext.h"
#include "documents/editor/documentbalance.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/lineeditor.h"
#include "documents/editor/partychooser.h"
#include <QLocale>
#include <QSqlQuery>

DocumentSave::DocumentSave(DocumentEditor& editor)
    : e(editor)
{
}

// Shown when the stored DateEdit no longer matches the one the load read, or the row can no longer
// be read.
QString DocumentSave::changedByOtherUser()
{
    return QStringLiteral("Another user has changed or deleted this document since you opened it."
                          " Close it and open it again to see the stored version.");
}

// Returns false so that check() can end with "return stop(...)"; the focus it sets is what
// focusBox() reports to the window.
bool DocumentSave::stop(const QString& text, const QString& title, int focus)
{
    MessageRequest r;
    r.text = text;
    r.title = title;
    messages().show(r);
    e.m_focus = focus;
    return false;
}

// The keys of every header row whose number equals the given one, compared without regard to case
// through ciEquals and its binds; nullopt when the query fails, an empty list when no row holds
// the number.
std::optional<QList<qint32>> DocumentSave::holders(Database& db, const DocumentKind& k, const QString& number)
{
    QVariantList binds;
    auto q = db.query(QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(k.keyColumn, k.headerTable)
                          + db.ciEquals(k.numberColumn, number, binds),
                      binds);
    if (!q)
        return std::nullopt;
    QList<qint32> keys;
    while (q->next())
        keys << q->value(0).toInt();
    return keys;
}

// A new document clashes with any holder; a stored one only with a holder of another key. With key
// 7, holders {7} give false and holders {7, 9} give true. On a failed query it returns false, so
// callers must read failed.
bool DocumentSave::numberTaken(bool* failed)
{
    const auto keys = holders(e.m_db, e.kind(), e.m_binder.text(e.m_config.numberBox));
    if (failed)
        *failed = !keys;
    if (!keys)
        return false;
    for (qint32 key : *keys) {
        if (e.m_new || key != e.m_key)
            return true;
    }
    return false;
}

// Runs in this order and stops at the first failure: the number, the required boxes in their
// configured order, the party's name, a duplicate number, the numeric boxes, long memo texts, then
// the editor's own checks. A refused truncation or a failed duplicate query returns false without
// stop(); the connection error is shown here.
bool DocumentSave::check()
{
    const DocumentKind& k = e.kind();
    const int numberBox = e.m_config.numberBox;
    if (e.m_binder.text(numberBox).trimmed().isEmpty())
        return stop(k.missingNumber, {}, numberBox);
    for (const auto& [box, message] : e.m_config.required) {
        if (e.m_binder.text(box).trimmed().isEmpty())
            return stop(message, {}, box);
    }
    if (e.m_party && e.m_party->name().trimmed().isEmpty())
        return stop(k.missingParty(), {}, DocumentEditor::PartyNumberBox);
    bool failed = false;
    if (numberTaken(&failed)) {
        // Kept so the program's ending line can name the number that was found taken.
        e.m_takenNumber = e.m_binder.text(numberBox).trimmed();
        return stop(e.m_new ? k.duplicateNumber : k.duplicateStored(), k.duplicateTitle, numberBox);
    }
    if (failed) {
        ConnectionErrors::ShowConnectionErrors(e.m_db);
        return false;
    }
    // The first box in the configured numeric range holding text that is no number; its caption
    // comes from the binding's label, or from the box index when the box has no binding.
    if (const std::optional<int> box = e.m_binder.firstNonNumeric(e.m_config.numericFrom, e.m_config.numericTo)) {
        const BoxBinding* b = e.m_binder.binding(*box);
        const QString caption = e.m_labels.caption(b ? b->label : *box);
        return stop(AmountText::mustBeNumeric(caption), AmountText::fieldName(caption), *box);
    }
    if (!keepsLongTexts())
        return false;
    return !e.m_config.checks || e.m_config.checks(e);
}

QString DocumentSave::longTextQuestion(const QString& field, qsizetype length)
{
    // Both counts are written in the user's locale, with its group separators.
    return QStringLiteral("The %1 hold %2 characters, more than the box keeps.\r\nSave only the first %3 characters?")
        .arg(field, QLocale().toString(qlonglong(length)), QLocale().toString(TextLimits::CommentBox));
}

// Only Memo columns are looked at. For each one longer than TextLimits::CommentBox the user is
// asked: yes cuts the text to that many characters in the binder and goes on, no puts the focus on
// the box and stops the save.
bool DocumentSave::keepsLongTexts()
{
    for (const BoxBinding& b : e.m_binder.boxes()) {
        const int column = e.m_header.fieldIndex(b.column);
        const ColumnDef* def = column >= 0 ? e.m_header.fieldColumn(column) : nullptr;
        if (!def || def->cls != ColumnClass::Memo)
            continue;
        const QString text = e.m_binder.column(b.column).toString();
        if (text.size() <= TextLimits::CommentBox)
            continue;
        const QString field = AmountText::fieldName(e.m_labels.caption(b.label >= 0 ? b.label : b.box));
        if (!messages().askYesNo(longTextQuestion(field, text.size()), field)) {
            e.m_focus = b.box;
            return false;
        }
        e.m_binder.setColumn(b.column, text.left(TextLimits::CommentBox));
    }
    return true;
}

// Detects another user's save: new documents and headers without a DateEdit always pass. A failed
// query or a vanished row fails, and run() reports it as a change by another user. Two Nulls
// match, one Null does not; a text stamp is read by its first 19 characters, and both sides
// compare as ISO text to the whole second.
bool DocumentSave::unchangedSinceLoad()
{
    const DocumentKind& k = e.kind();
    if (e.m_new || e.m_header.fieldIndex(QStringLiteral("DateEdit")) < 0)
        return true;
    auto q = e.m_db.query(QStringLiteral("SELECT DateEdit FROM %1 WHERE %2 = ?").arg(k.headerTable, k.keyColumn),
                          {e.m_key});
    if (!q || !q->next())
        return false;
    const QVariant stored = q->value(0);
    const QVariant loaded = e.m_loadedDateEdit;
    if (stored.isNull() || loaded.isNull())
        return stored.isNull() && loaded.isNull();
    const QDateTime a = stored.typeId() == QMetaType::QDateTime
        ? stored.toDateTime()
        : QDateTime::fromString(stored.toString().left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return a.toString(Qt::ISODate) == loaded.toDateTime().toString(Qt::ISODate);
}

bool DocumentSave::isUniqueViolation(const Database& db)
{
    for (const DbError& err : db.errors()) {
        // SQLSTATE 23505 is the standard code for a unique violation; the text tests catch drivers
        // that give no such code. Any error in the list counts.
        if (err.number == QLatin1String("23505") || err.description.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive)
            || err.description.contains(QLatin1String("duplicate key"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

DocumentEditor::SaveResult DocumentSave::run()
{
    using R = DocumentEditor::SaveResult;
    Database& db = e.m_db;
    const DocumentKind& k = e.kind();
    db.clearErrors();
    e.m_focus = -1;
    e.m_stopMessage.clear();
    // The current line, put back after the reload that follows a successful save.
    const int remembered = e.m_lines.hasCurrent() ? e.m_lines.bookmark() : -1;
    // A connection the server lost under an earlier command is connected
    // again here; one the server still cannot take stops the save with the
    // plain words.
    if (!db.usable()) {
        if (!db.errors().isEmpty())
            ConnectionErrors::ShowConnectionErrors(db);
        db.clearErrors();
        return R::Failed;
    }
    // kept is nullopt when the lookup failed, 0 when the cut save was not stored, and a key when
    // it was; only a 0 forgets the cut save and goes on to save normally.
    if (e.m_cutAtCommit) {
        const std::optional<qint32> kept = keptByTheServer(*e.m_cutAtCommit);
        if (!kept) {
            ConnectionErrors::ShowConnectionErrors(db);
            db.clearErrors();
            return R::Failed;
        }
        if (*kept > 0) {
            // The header row the cut save left holds no key the books gave:
            // the stored document is read again by the key the look found.
            const QString number = e.m_cutAtCommit->number;
            const R shown = stored(*kept, number, remembered,
                                   QStringLiteral("The server stored the save that the lost connection cut: %1 %2 "
                                                  "is shown as it is stored, and nothing of it was stored twice.")
                                       .arg(k.caption, number));
            // Read again, the document is the stored one; a reading the
            // connection failed again looks once more at the next Save.
            if (e.m_state.loaded())
                e.m_cutAtCommit.reset();
            return shown;
        }
        e.m_cutAtCommit.reset();
    }
    // The program's ending stops every step that has not committed: a box it
    // cut answered nothing, whatever the step made of it.
    if (!check() || programExit().ending())
        return R::Stopped;

    if (e.m_config.prepareLines)
        e.m_config.prepareLines(e);
    const QString number = e.number();
    // The lines are labelled with the header's number before they are written, so they belong to
    // the number being saved.
    if (k.hasLines())
        e.m_lineEditor->relabel(number);

    std::unique_ptr<AddMissingProducts> adder;
    // Missing products are asked about only for kinds with lines whose editor names a product
    // price column.
    if (k.hasLines() && !e.m_config.productPrice.isEmpty()) {
        adder = std::make_unique<AddMissingProducts>(e.m_lines, e.m_config.productPrice, e.m_config.linePrice,
                                                     e.m_session);
        if (!adder->ask() || programExit().ending()) {
            e.m_lineModel->reload();
            return R::Stopped;
        }
    }

    e.m_header.setValue(QStringLiteral("UserKey"), e.m_session.CurrentUserKey);
    // This stamp is what a cut commit is later found by and what the next load reads for the
    // change-by-another-user check.
    e.m_header.setValue(QStringLiteral("DateEdit"), appClock().now());
    if (e.m_config.beforeWrite)
        e.m_config.beforeWrite(e);
    // Money totals are stored as the user sees, prints and pays them.
    const NumberFormats formats = e.formats();
    // Only Amount boxes holding a number are touched, and only when rounding to the money format
    // changes the value.
    for (const BoxBinding& b : e.m_binder.boxes()) {
        const QVariant v = e.m_binder.column(b.column);
        if (b.format == BoxBinding::Format::Amount && IsNumeric(v) && formats.money(v.toDouble()) != v.toDouble())
            e.m_binder.setColumn(b.column, formats.money(v.toDouble()));
    }
    // The editor's own steps ask on the header as it will be stored.
    QList<EditorConfig::SaveStep::Write> writes;
    // Each step asks its questions here, outside the transaction: nullopt stops the save, an empty
    // Write means nothing to write, and any other Write runs later inside the transaction.
    for (const EditorConfig::SaveStep& step : e.m_config.steps) {
        std::optional<EditorConfig::SaveStep::Write> write = step.ask(e);
        if (!write || programExit().ending()) {
            if (!db.errors().isEmpty() && !programExit().ending())
                ConnectionErrors::ShowConnectionErrors(db);
            db.clearErrors();
            e.m_lineModel->reload();
            return R::Stopped;
        }
        if (*write)
            writes << std::move(*write);
    }

    bool ok = false;
    bool changedMeanwhile = false;
    {
        // Each step runs only while everything before it succeeded; the DateEdit check comes
        // first, so a document another user changed gets no writes at all, and no commit happens
        // once the program is ending.
        Transaction t(db);
        ok = t.started();
        if (ok && !unchangedSinceLoad()) {
            changedMeanwhile = true;
            ok = false;
        }
        ok = ok && (!adder || adder->apply());
        ok = ok && e.m_header.save();
        ok = ok && (!k.hasLines() || e.m_lines.save());
        ok = ok && (!e.m_config.inTransaction || e.m_config.inTransaction(e));
        // The balance as it stands: a payment saved since the window opened counts.
        ok = ok && (k.appliedKind.isEmpty()
                    || DocumentBalance::refresh(db, formats, {{&k, e.m_header.value(k.keyColumn).toInt()}}));
        for (const EditorConfig::SaveStep::Write& write : writes)
            ok = ok && write(e);
        ok = ok && e.m_lastNumber.saved(db, number.trimmed());
        ok = ok && !programExit().ending() && t.commit();
    }
    e.m_lineModel->reload();
    // At the program's ending no message is shown and the stored errors are dropped.
    if (!ok && programExit().ending()) {
        db.clearErrors();
        return R::Stopped;
    }
    // Only one message shows, chosen in this order: a change by another user, a step's stop
    // message, a number another document took at the same time, then the connection errors.
    if (!ok) {
        if (changedMeanwhile) {
            messages().info(changedByOtherUser());
        } else if (!e.m_stopMessage.isEmpty()) {
            messages().info(e.m_stopMessage);
        } else if (isUniqueViolation(db)) {
            e.m_takenNumber = number.trimmed();
            stop(k.duplicateNumber, k.duplicateTitle, e.m_config.numberBox);
        } else {
            ConnectionErrors::ShowConnectionErrors(db);
        }
        // A lost commit may still have stored the save, so its number and stamp are kept for the
        // next save to look for.
        if (db.lostAtCommit())
            e.m_cutAtCommit = DocumentEditor::CutSave{number.trimmed(), e.m_header.value(QStringLiteral("DateEdit"))};
        db.clearErrors();
        return R::Failed;
    }
    return stored(e.m_header.value(k.keyColumn).toInt(), number, remembered);
}

// nullopt when the query fails, 0 when no row matches, otherwise the key of the first row found.
std::optional<qint32> DocumentSave::keptByTheServer(const DocumentEditor::CutSave& cut)
{
    const DocumentKind& k = e.kind();
    QVariantList binds;
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(k.keyColumn, k.headerTable)
        + e.m_db.ciEquals(k.numberColumn, cut.number, binds);
    // The stamp tells the cut save from an earlier one of the same document.
    if (cut.stamp.isValid() && !cut.stamp.isNull()) {
        sql += QStringLiteral(" AND DateEdit = ?");
        binds << cut.stamp;
    }
    auto q = e.m_db.query(sql, binds);
    if (!q)
        return std::nullopt;
    return q->next() ? q->value(0).toInt() : 0;
}

// Marks the document stored under key and number and clears the taken number. At the program's
// ending it only notes the save and returns; otherwise it stores the Template option, loads the
// document again by its key, puts back the remembered line and shows found. A failed reload still
// gives Saved, since the commit already happened.
DocumentEditor::SaveResult DocumentSave::stored(qint32 key, const QString& number, int remembered,
                                                const QString& found)
{
    using R = DocumentEditor::SaveResult;
    const DocumentKind& k = e.kind();
    e.m_key = key;
    e.m_new = false;
    e.m_storedNumber = number.trimmed();
    e.m_takenNumber.clear();
    e.m_needSave = true;
    e.m_lineEditor->clearLineAdded();
    DataChanges::notifySaved();
    if (programExit().ending()) {
        // Committed: the ending's line says so, whatever its window's close noted.
        programExit().noteSaved(&e, e.endingName());
        return R::Saved;
    }
    Ini::optTemplate(k.word).write(e.m_iniPath, e.m_template ? QStringLiteral("True") : QStringLiteral("False"));

    EditorRequest again = e.m_request;
    again.key = e.m_key;
    again.isNew = false;
    if (!e.load(again))
        return R::Saved;
    if (remembered >= 0)
        e.m_lines.setBookmark(remembered);
    if (!found.isEmpty())
        messages().info(found);
    return R::Saved;
}
