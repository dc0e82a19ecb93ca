#pragma once
#include "app/util/numberformats.h"
#include "printing/layoutsettings.h"
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

// The head of a printed form as a table of fields: per field the kinds that
// have it, the row and columns its value is read from, and for print and
// for the page the caption, when caption and value show and the value's
// text form. The models build their head rows from such a table, so the
// layouts place and the pages write them without deciding anything; the
// own company's block is one such table, shared by every form.
class HeadFields {
public:
    // A field of the head as the kind and the forms have it: its caption,
    // none where it has none, and its value's lines (an address has four),
    // none where the value does not show. `id` is the model's field id. A
    // field that shows neither is no row: the renderers place what is given.
    struct Row {
        int id;
        std::optional<QString> caption;
        QStringList lines;
    };

    enum class Source { Header, Partner, Company };
    // When a caption or value shows: always; always, a value empty without
    // its row; with a partner row; with an own company row.
    enum class When { Always, EmptyWithoutRow, Partner, Company };
    // A value as stored, Null or blank as one blank, the same trimmed, a
    // date, an amount (Null as the formatted zero).
    enum class Text { AsIs, BlankToSpace, Trimmed, Date, Amount };

    // One output's form of a field.
    struct Form {
        unsigned captionKinds; // kinds (bits) that show a caption
        int key;               // Label index of the caption, or -1 for `fixed`
        const char* fixed;
        When captionWhen;
        When valueWhen;
        Text text;
    };
    struct Field {
        int id;
        unsigned kinds; // bits
        Source source;
        const char* columns[4]; // one per value line
        Form print;
        Form page;
    };

    // What a table is read against.
    struct Rows {
        const QSqlRecord& header;
        const QSqlRecord& partner;
        const QSqlRecord& company;
    };

    // The rows of the fields the kind (its bit) has, in the table's order, in
    // the page's forms or print's.
    static std::vector<Row> build(std::span<const Field> fields, unsigned kind, bool page, const Rows& rows,
                                  const LayoutSettings& settings, const NumberFormats& formats);
    // The row of that id, or null.
    static const Row* find(const std::vector<Row>& rows, int id);
    // Whether a row of any of those ids is given: whether a block of them shows.
    template <class Id>
    static bool givesAny(const std::vector<Row>& rows, std::initializer_list<Id> ids)
    {
        for (const Id id : ids)
            if (find(rows, int(id)))
                return true;
        return false;
    }
    // The text of a row's caption and of its i-th line; empty where the row,
    // the caption or the line is not given.
    static QString captionOf(const Row* row);
    static QString lineOf(const Row* row, qsizetype i);

    // The own company's block: its name, its address lines and its phone.
    enum class CompanyId { Name, Address, Phone };
    // Whose block it is: a document's or a payment's, or a statement's
    // (whose print shows the phone's caption only beside a phone).
    enum class CompanyOf : unsigned { Form = 1, Statement = 2 };
    // The rows of the block; without the Company table's row none on the
    // page, and in print only the captions it shows regardless.
    static std::vector<Row> company(CompanyOf owner, bool page, const QSqlRecord& company,
                                    const LayoutSettings& settings, const NumberFormats& formats);

    // Whether a layout's places (each with an `id`) give every one of
    // `count` field ids its place, in the order of the ids.
    template <typename Place, std::size_t N>
    static constexpr bool placedInOrder(const Place (&places)[N], std::size_t count)
    {
        for (std::size_t i = 0; i < N; ++i)
            if (std::size_t(places[i].id) != i)
                return false;
        return N == count;
    }
};
