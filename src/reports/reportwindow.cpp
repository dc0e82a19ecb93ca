/*
 * Builds a report engine over rows already read, sized to the program printer's page, and opens it
 * in the preview. The show overloads build on one another. The SQL one wraps a flat read in a
 * lambda, the lambda one runs it under the wait cursor, and the rows one builds the engine and
 * previews it.
 */
#include "reports/reportwindow.h"
#include "app/core/appcontext.h"
#include "printing/previewengine.h"
#include "printing/printdocument.h"
#include "printing/printtarget.h"
#include <QCursor>
#include <QGuiApplication>

std::shared_ptr<ReportEngine> ReportWindow::engine(ReportDefinition definition,
                                                   std::shared_ptr<const ReportRowSource> rows)
{
    // The page size in twips comes from the printer's layout, turned to the definition's
    // orientation.
    const QSizeF page = PreviewEngine::pageSizeTwips(PrintTarget::program().pageLayout(), definition.orientation);
    return std::make_shared<ReportEngine>(std::move(definition), std::move(rows), page, appClock().today());
}

void ReportWindow::show(ReportDefinition definition, std::shared_ptr<const ReportRowSource> rows)
{
    // The caption is copied before the definition is moved into the engine.
    const QString caption = definition.caption;
    Printing::previewPages(engine(std::move(definition), std::move(rows)), caption);
}

bool ReportWindow::show(ReportDefinition definition,
                        const std::function<std::shared_ptr<const ReportRowSource>()>& read)
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    std::shared_ptr<const ReportRowSource> rows = read();
    // The cursor is restored before the null check, so a failed read does not leave the wait
    // cursor showing.
    QGuiApplication::restoreOverrideCursor();
    if (!rows)
        return false;
    show(std::move(definition), std::move(rows));
    return true;
}

bool ReportWindow::show(ReportDefinition definition, Database& db, const QString& sql, const QVariantList& binds)
{
    return show(std::move(definition), [&]() -> std::shared_ptr<const ReportRowSource> {
        auto rows = std::make_shared<ReportRowSource>();
        // A refused query gives a null pointer, which makes show() return false.
        return rows->read(db, sql, binds) ? rows : nullptr;
    });
}
