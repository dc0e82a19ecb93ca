#pragma once
#include "reports/reportengine.h"
#include <QVariantList>
#include <functional>
#include <memory>

class Database;

// The report window: a report in the program's preview, modal over the main
// window, printed from there on the program's printer. Export and E-mail are
// not offered.
class ReportWindow {
public:
    // The report on the program's printer's paper, turned to the
    // definition's orientation, dated today.
    static std::shared_ptr<ReportEngine> engine(ReportDefinition definition,
                                                std::shared_ptr<const ReportRowSource> rows);

    // Shows the report over rows already read.
    static void show(ReportDefinition definition, std::shared_ptr<const ReportRowSource> rows);
    // Reads the rows under the wait cursor and shows the report over them.
    // False, with no window, when `read` gives none.
    static bool show(ReportDefinition definition,
                     const std::function<std::shared_ptr<const ReportRowSource>()>& read);
    // Reads the query's rows and shows the report over them. False, with no
    // window, when the database refused the query; its errors stay on the
    // connection for ShowDbErrors.
    static bool show(ReportDefinition definition, Database& db, const QString& sql, const QVariantList& binds = {});
};
