#pragma once
#include "mail/htmlblocks.h"
#include "printing/displaylist.h"
#include "printing/layouts/headfields.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

// Every head field of a model (or every row of one of its blocks), as print
// and the page have it, found where the layout and the page put it: in the
// display list a text starting with its caption with the first line of its
// value on its line (the other lines below), each non-blank one in the PDF's
// text; on the page the caption opening its font tag and the lines after
// it. Whatever the model's table holds, so a field added there is checked
// here without naming it.
inline void expectHeadInPrintAndOnPage(const std::vector<HeadFields::Row>& print,
                                       const std::vector<HeadFields::Row>& page, const DisplayList& list,
                                       const QString& pdfText, const QString& html)
{
    ASSERT_EQ(print.size(), page.size());
    for (size_t r = 0; r < print.size(); ++r) {
        const HeadFields::Row& p = print[r];
        const HeadFields::Row& h = page[r];
        SCOPED_TRACE(p.id);
        EXPECT_EQ(p.id, h.id);
        EXPECT_TRUE(p.caption || !p.lines.isEmpty());
        EXPECT_TRUE(h.caption || !h.lines.isEmpty());

        const auto holds = [](const TextItem& t, const QString& line) {
            return t.Page == 1 && (t.Text == line || (!line.isEmpty() && t.Text.contains(line)));
        };
        // The caption whose line the first line of the value stands on.
        const TextItem* caption = nullptr;
        if (p.caption) {
            for (const TextItem& c : list.texts()) {
                if (caption || c.Page != 1 || !c.Text.startsWith(*p.caption))
                    continue;
                if (p.lines.isEmpty())
                    caption = &c;
                for (const TextItem& v : list.texts())
                    if (!caption && holds(v, p.lines.value(0)) && std::abs(v.Top - c.Top) <= 30)
                        caption = &c;
            }
            ASSERT_TRUE(caption) << p.caption->toStdString();
            EXPECT_TRUE(pdfText.contains(p.caption->trimmed())) << p.caption->toStdString();
        }
        for (const QString& line : p.lines) {
            bool found = false;
            for (const TextItem& t : list.texts())
                found = found || (holds(t, line) && (!caption || t.Top >= caption->Top - 30));
            EXPECT_TRUE(found) << line.toStdString();
            if (!line.trimmed().isEmpty()) {
                EXPECT_TRUE(pdfText.contains(line.trimmed())) << line.toStdString();
            }
        }

        qsizetype at = 0;
        if (h.caption) {
            at = html.indexOf(QStringLiteral("SIZE= 4>") + HtmlBlocks::escape(*h.caption));
            ASSERT_GE(at, 0) << h.caption->toStdString();
        }
        for (const QString& line : h.lines) {
            const qsizetype found = html.indexOf(HtmlBlocks::escape(line), at);
            EXPECT_GE(found, at) << line.toStdString();
            at = found < 0 ? at : found;
        }
    }
}
