#pragma once
// A list's first screen as the grid shows it, for the benchmarks over the lists.
#include "app/db/database.h"
#include "documentbenchdata.h"
#include "lists/listmodel.h"
#include "lists/listquery.h"
#include <algorithm>

namespace listScreen {

constexpr int kScreenRows = 40;

// The kind words of every list the main window opens.
inline const char* const kEveryList[] = {"Customer", "Vendor",   "Product", "Invoice",   "Order",
                                         "POrder",   "Receiver", "Payment", "PaymentVen"};

// Reads the first rows of an open list as the grid shows them.
inline void readScreen(ListModel& m)
{
    volatile int sink = 0;
    const int columns = m.columnCount();
    for (int r = 0; r < std::min(kScreenRows, m.rowCount()); ++r)
        for (int c = 0; c < columns; ++c)
            sink = sink + m.data(m.index(r, c)).toString().size();
}

// A list's first screen: the model opened on the query and its first rows read.
inline void readFirstScreen(Database& db, const ListQuery& query)
{
    ListModel m(db, query);
    if (!m.open(false))
        benchData::fail(db, "opening the list");
    readScreen(m);
}

}
