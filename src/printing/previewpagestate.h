#pragma once
#include <QSqlRecord>
#include <QString>
#include <cstdint>

// The page state of one preview window, shared by its load, the layouts that
// fill its display list, the template renderer and the page drawing.
// Positions are twips on the page at zoom 1.
struct PreviewPageState {
    int32_t PageWidth = 0;  // the page, read from the printer at load
    int32_t PageHeight = 0;
    int32_t TopMargin = 700; // fixed layouts: always 700; templates: section "Printer"
    int32_t LeftMargin = 700;
    int32_t BottomMargin = 700;
    bool WholeDoc = false;      // templates: "Fill whole page"
    int32_t prOrientation = 1;  // templates: 1 portrait, 2 landscape
    QString templateFile;       // templates: the file of the key being laid out
    int32_t TemplateWidth = 0;  // templates: width of the template's page
    int32_t BandTop = 0;        // templates: top of the next band (the footer top)
    // Templates: heights of the head, item head, item and footer bands, and
    // the running total weight of the document's lines.
    int32_t HeadHeight = 0;
    int32_t ItemHeadHeight = 0;
    int32_t ItemHeight = 0;
    int32_t FooterHeight = 0;
    double TotalWeight = 0;

    float Zoom = 1;          // 1 = 100 %
    int32_t CurrentPage = 1; // page shown
    int32_t LastPage = 0;    // pages of the batch laid out so far
    bool FirstActivation = true;

    int32_t BuildPage = 0; // page that items are being added to
    int32_t DocPage = 0;   // page number within the current document
    float CursorY = 0;     // running position of the fixed layouts, below TopMargin
    QString DocNumber;     // number of the current document; empty at the start of every key

    QSqlRecord HeaderRs; // the header row of the current key
    QSqlRecord PaidRs;   // documents: the row of the paid view (empty when none)
};
