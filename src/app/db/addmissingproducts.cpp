/*
 * Prepares a document's lines for saving. It finds lines whose code is filled but whose product
 * key is not positive, and plans a step for each: take the key of an existing product, or add a
 * new product the user agrees to. ask only looks up and questions, recording steps. apply then
 * works solely from those steps: inside one transaction it inserts the agreed products, writes
 * their keys into the lines, and registers a rollback hook that puts the old keys back. codesToAdd
 * lists the distinct new codes the steps plan.
 */
#include "app/db/addmissingproducts.h"
#include "app/core/mainwindowport.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/db/session.h"
#include "app/db/database.h"
#include "app/db/rowset.h"
#include "app/db/schemacatalogue.h"
#include "app/db/lastnumber.h"
#include "app/db/connectionerrors.h"
#include <QHash>
#include <QSet>

namespace {

// The code is bound as a parameter and compared case-insensitively. ORDER BY picks the lowest key
// when several rows match. ok false means the query failed, which differs from no row found (ok
// true, invalid value).
QVariant lookUpProduct(Database& db, const QString& code, bool* ok)
{
    QVariantList binds;
    auto q = db.query(QStringLiteral("SELECT ProductKey FROM Product WHERE %1 ORDER BY ProductKey")
                          .arg(db.ciEquals(QStringLiteral("ProductCode"), code, binds)),
                      binds);
    *ok = q.has_value();
    if (!q || !q->next())
        return {};
    return q->value(0);
}

// Codes compare without regard to case, as the lookup does.
QString codeKey(const QString& code) { return code.toLower(); }

}

// m_alive exists only for its lifetime: the rollback hook holds a weak_ptr to it and does nothing
// once this object is gone.
AddMissingProducts::AddMissingProducts(RowSet& lines, const QString& productPrice, const QString& linePrice,
                                       const Session& session)
    : m_lines(lines)
    , m_session(session)
    , m_productPrice(productPrice)
    , m_linePrice(linePrice)
    , m_alive(std::make_shared<int>(0))
{
}

AddMissingProducts::~AddMissingProducts() = default;

QString AddMissingProducts::questionText(const QString& code, const QString& description)
{
    return QStringLiteral("The Product:   Code- ") + code + QStringLiteral("\nDescription - ") + description
        + QStringLiteral(";\n  is absent in the table 'Product'\n")
        + QStringLiteral("Are you sure you want to add this record in table 'Product'?");
}

// Admins always may. Others depend on the ProductNew flag of their Users row, and a missing row
// counts as no right. failed separates a failed query from a refusal.
bool AddMissingProducts::userMayAddProducts(Database& db, const Session& session, bool* failed)
{
    if (failed)
        *failed = false;
    if (session.IsAdmin)
        return true;
    auto q = db.query(QStringLiteral("SELECT ProductNew FROM Users WHERE UserKey = ?"), {session.CurrentUserKey});
    if (!q) {
        if (failed)
            *failed = true;
        return false;
    }
    return q->next() && q->value(0).toInt() != 0;
}

// All four line columns must exist, and the product price column must be in the catalogue as a Dbl
// column. Otherwise one error is added and nothing can be planned.
bool AddMissingProducts::columnsKnown(Database& db)
{
    m_codeField = m_lines.fieldIndex(QStringLiteral("ProductCode"));
    m_keyField = m_lines.fieldIndex(QStringLiteral("ProductKey"));
    m_descriptionField = m_lines.fieldIndex(QStringLiteral("Description"));
    m_priceField = m_lines.fieldIndex(m_linePrice);
    const ColumnDef* price = SchemaCatalogue::of(db).column(QStringLiteral("Product"), m_productPrice);
    if (m_codeField < 0 || m_keyField < 0 || m_descriptionField < 0 || m_priceField < 0 || !price
        || price->cls != ColumnClass::Dbl) {
        db.addError(QString(), QStringLiteral("The lines cannot be matched with table 'Product'."));
        return false;
    }
    // Only the catalogue's spelling of a money column ever reaches the SQL text.
    m_productPrice = price->name;
    return true;
}

AddMissingProducts::Asker& AddMissingProducts::defaultAsker()
{
    static Asker asker;
    return asker;
}

// Returns the asker it replaces, so a caller can put it back afterwards.
AddMissingProducts::Asker AddMissingProducts::setDefaultAsker(Asker asker)
{
    Asker old = std::move(defaultAsker());
    defaultAsker() = std::move(asker);
    return old;
}

bool AddMissingProducts::ask()
{
    // Each call starts from no steps and no questions. No database or no lines means nothing to
    // plan, which counts as success.
    m_steps.clear();
    m_questions = 0;
    Database* dbp = m_lines.database();
    if (!dbp || m_lines.rowCount() == 0)
        return true;
    Database& db = *dbp;
    db.clearErrors();
    if (!columnsKnown(db)) {
        ConnectionErrors::ShowConnectionErrors(db);
        return false;
    }
    // A Yes that also asks for no more questions turns every later missing code into an add. The
    // right to add is read at most once, when the first missing code is met.
    bool withoutQuestion = false;
    int mayAdd = -1;   // not asked yet
    QHash<QString, bool> decided;   // missing code -> add it
    for (int row = 0; row < m_lines.rowCount(); ++row) {
        const QString code = m_lines.value(row, m_codeField).toString();
        // Blank codes, and lines that already hold a positive key, need no step.
        if (code.trimmed().isEmpty() || m_lines.value(row, m_keyField).toInt() > 0)
            continue;
        bool ok = false;
        const QVariant key = lookUpProduct(db, code, &ok);
        if (!ok) {
            ConnectionErrors::ShowConnectionErrors(db);
            m_steps.clear();
            return false;
        }
        if (key.isValid()) {
            m_steps.append({row, Action::UseExisting, code, key});
            continue;
        }
        // Keyed by lowered code, so one code is asked once. Example: "ab1" in row 2 and "AB1" in
        // row 5 give one question; Yes plans Add for both rows, No plans none.
        auto known = decided.constFind(codeKey(code));
        if (known != decided.constEnd()) {
            if (*known)
                m_steps.append({row, Action::Add, code, {}});
            continue;
        }
        if (mayAdd < 0) {
            bool failed = false;
            mayAdd = userMayAddProducts(db, m_session, &failed) ? 1 : 0;
            if (failed) {
                ConnectionErrors::ShowConnectionErrors(db);
                m_steps.clear();
                return false;
            }
        }
        // Kept on purpose: a user the product card refuses a new product may
        // not add one through a document's save either.
        if (mayAdd == 0) {
            // The first missing code without the right stops the whole ask and leaves no steps.
            messages().info(QStringLiteral("The Product:   Code- %1\n  is absent in the table 'Product'.\n"
                                           "You have no right to add products, so the document is not saved.")
                                .arg(code));
            m_steps.clear();
            return false;
        }
        bool add = withoutQuestion;
        if (!add) {
            const QString question = questionText(code, m_lines.value(row, m_descriptionField).toString());
            ++m_questions;
            // Nobody to ask is a No: nothing is added unasked.
            const Asker& asker = m_asker ? m_asker : defaultAsker();
            const Answer answer = asker ? asker(question) : Answer{};
            // A question the program's ending cut is neither Yes nor No: the save stops.
            if (programExit().ending()) {
                m_steps.clear();
                return false;
            }
            add = answer.yes;
            // Skipping later questions only holds after a Yes.
            withoutQuestion = answer.yes && answer.withoutQuestion;
        }
        decided.insert(codeKey(code), add);
        if (add)
            m_steps.append({row, Action::Add, code, {}});
    }
    return true;
}

bool AddMissingProducts::apply()
{
    // With nothing planned there is nothing to write, and no transaction is opened.
    if (m_steps.isEmpty())
        return true;
    // The lines must still have the database ask used, because this dereferences it unchecked.
    Database& db = *m_lines.database();
    Transaction tx(db);
    if (!tx.started())
        return false;
    // previous records each line's key before it is overwritten. undo walks it backwards, so a row
    // set twice ends with its earliest value.
    QList<QPair<int, QVariant>> previous;   // row, key before apply
    QHash<QString, QVariant> added;         // code -> new key
    const auto undo = [this, &previous] {
        for (auto it = previous.crbegin(); it != previous.crend(); ++it)
            m_lines.setValue(it->first, m_keyField, it->second);
    };
    for (const Step& step : m_steps) {
        QVariant key = step.key;
        if (step.action == Action::Add) {
            const QString ck = codeKey(step.code);
            // A code inserted earlier in this apply reuses that new key, so several lines share
            // one new product.
            if (added.contains(ck)) {
                key = added.value(ck);
            } else {
                // Someone may have added it since the question.
                bool ok = false;
                key = lookUpProduct(db, step.code, &ok);
                // A product found now is used as it is. Only a code still absent is inserted: its
                // description goes into both description columns, and its price defaults to 0.0
                // when the line's value is invalid.
                if (ok && !key.isValid()) {
                    const QString description = m_lines.value(step.row, m_descriptionField).toString();
                    QVariant price = m_lines.value(step.row, m_priceField);
                    if (!price.isValid())
                        price = 0.0;
                    key = db.insertReturningKey(
                        QStringLiteral("INSERT INTO Product (ProductCode, InvDescription, PODescription, %1) "
                                       "VALUES (?, ?, ?, ?)")
                            .arg(m_productPrice),
                        {step.code, description, description, price}, QStringLiteral("ProductKey"));
                    // Inserting succeeds only if a key came back and the code's last number was
                    // written too.
                    ok = key.isValid() && LastNumber::write(db, QStringLiteral("ProductCode"), step.code);
                }
                if (!ok) {
                    db.addError(QString(),
                                QStringLiteral("The Product %1 could not be added to the table 'Product'; "
                                               "the document is not saved.")
                                    .arg(step.code));
                    // The lines get their old keys back, and the transaction returns without
                    // commit.
                    undo();
                    return false;
                }
                added.insert(ck, key);
            }
        }
        // The old key is saved before setValue, so undo also resets a line whose setValue failed.
        previous.append({step.row, m_lines.value(step.row, m_keyField)});
        if (!m_lines.setValue(step.row, m_keyField, key)) {
            db.addError(QString(), QStringLiteral("The line of the Product %1 cannot take its key.")
                                                  .arg(step.code));
            undo();
            return false;
        }
    }
    // Lines must not keep keys of products that were never stored.
    std::weak_ptr<int> alive = m_alive;
    RowSet* lines = &m_lines;
    const int keyField = m_keyField;
    db.afterRollback([alive, lines, keyField, previous] {
        if (!alive.lock())
            return;
        for (auto it = previous.crbegin(); it != previous.crend(); ++it)
            lines->setValue(it->first, keyField, it->second);
    });
    return tx.commit();
}

// Distinct codes in step order, keeping the first spelling. Example: steps for "ab1", "AB1" and
// "x" give ["ab1", "x"].
QStringList AddMissingProducts::codesToAdd() const
{
    QStringList codes;
    QSet<QString> seen;
    for (const Step& s : m_steps)
        if (s.action == Action::Add && !seen.contains(codeKey(s.code))) {
            seen.insert(codeKey(s.code));
            codes.append(s.code);
        }
    return codes;
}
