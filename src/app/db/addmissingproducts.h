#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class Database;
class RowSet;
struct Session;

// Resolves the product codes of a document's lines during its save, adding
// the codes that table Product lacks. It works in two steps so that every
// question is asked before the save's transaction begins:
//   ask()   before the save: looks each code up and asks, once per missing
//           code, whether to add it (until "Add records without question"
//           is ticked); a user without the ProductNew right stops the save;
//   apply() inside the save's transaction: inserts the products, gives the
//           lines their keys and records the last code in LastNum. When the
//           transaction rolls back the lines get their old keys back.
// The lines hold the columns ProductCode, ProductKey, Description and the
// line's price column; a line whose ProductKey is set is never looked up.
class AddMissingProducts {
public:
    struct Answer {
        bool yes = false;
        bool withoutQuestion = false;   // "Add records without question" ticked
    };
    // Shows the question; without one of its own a save asks through the
    // default asker, which the windows install (the yes/no window).
    using Asker = std::function<Answer(const QString& question)>;
    // Gives the default asker replaced.
    static Asker setDefaultAsker(Asker asker);

    // productPrice: the Product column the line's price goes to ("SalesPrice"
    // or "YourCost"); linePrice: the lines' price column ("UnitPrice", "Costs").
    // The session says who saves and whether that user is the administrator.
    AddMissingProducts(RowSet& lines, const QString& productPrice, const QString& linePrice, const Session& session);
    ~AddMissingProducts();

    void setAsker(Asker asker) { m_asker = std::move(asker); }

    // False when the save must stop: a lookup failed (provider errors
    // shown), or a code is missing and the user may not add products
    // (message shown). Nothing is written.
    bool ask();
    // Runs inside the caller's transaction. False (provider errors kept in
    // the database, with a line naming the product) when a product could not
    // be added; the caller then rolls back and shows the errors.
    bool apply();

    // The codes ask() decided to add, in the order of the lines.
    QStringList codesToAdd() const;
    int questionsAsked() const { return m_questions; }

    // The question for one missing code.
    static QString questionText(const QString& code, const QString& description);
    // The administrator always; another user by the ProductNew column of
    // that user's Users row.
    static bool userMayAddProducts(Database& db, const Session& session, bool* failed = nullptr);

private:
    enum class Action { UseExisting, Add };
    struct Step {
        int row;
        Action action;
        QString code;
        QVariant key;   // the product's key when it exists
    };

    bool columnsKnown(Database& db);
    static Asker& defaultAsker();

    RowSet& m_lines;
    const Session& m_session;
    QString m_productPrice;
    QString m_linePrice;
    int m_codeField = -1;
    int m_keyField = -1;
    int m_descriptionField = -1;
    int m_priceField = -1;
    Asker m_asker;
    QList<Step> m_steps;
    int m_questions = 0;
    std::shared_ptr<int> m_alive;
};
