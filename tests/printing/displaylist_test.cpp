/*
 * Checks how DisplayList indexes its items by page. Items of each kind go into their own list, and
 * each page keeps the indices of its items, per kind, in the order they were added. page() on a
 * page with no items, or an invalid page, returns an empty set. lastPage() follows the highest
 * page that holds an item. Replacing an item reindexes it under its new page, and clear() drops
 * every item and the references it held. The helpers build items with only a page (and text) set,
 * so every other field keeps its default.
 */
#include "printing/displaylist.h"
#include <gtest/gtest.h>

namespace {
TextItem text(int page, const char* s)
{
    TextItem t;
    t.Page = page;
    t.Text = QString::fromLatin1(s);
    return t;
}
LineItem line(int page)
{
    LineItem l;
    l.Page = page;
    return l;
}
// Generic builder for item kinds that have no helper here, such as barcodes and pictures.
template <class Item>
Item on(int page)
{
    Item item;
    item.Page = page;
    return item;
}
}

TEST(DisplayListTest, IndexesEachPageInListOrderAcrossInterleavedDocuments)
{
    DisplayList list;
    // Two documents of two pages, the second document's items added while
    // the first's later pages already exist, as the layouts do.
    EXPECT_EQ(list.addText(text(1, "a")), 0);
    list.addText(text(2, "b"));
    list.addLine(line(1));
    list.addText(text(1, "c"));
    list.addText(text(3, "d"));
    list.addLine(line(3));
    list.addText(text(2, "e"));
    list.addBarcode(on<BarcodeItem>(4));
    list.addPicture(on<PictureItem>(2));

    // Indices count per kind, not across kinds: "a" and "c" were texts 0 and 2, so page 1 lists
    // {0, 2} even though a line was added between them.
    EXPECT_EQ(list.page(1).texts, (std::vector<int>{0, 2}));
    EXPECT_EQ(list.page(2).texts, (std::vector<int>{1, 4}));
    EXPECT_EQ(list.page(3).texts, (std::vector<int>{3}));
    EXPECT_EQ(list.page(1).lines, (std::vector<int>{0}));
    EXPECT_EQ(list.page(3).lines, (std::vector<int>{1}));
    EXPECT_EQ(list.page(2).pictures, (std::vector<int>{0}));
    EXPECT_EQ(list.page(4).barcodes, (std::vector<int>{0}));
    // size() counts every kind on the page: texts 1 and 4 plus picture 0 give 3.
    EXPECT_EQ(list.page(2).size(), 3u);
    EXPECT_EQ(list.lastPage(), 4);
    EXPECT_EQ(list.texts()[list.page(2).texts[1]].Text, QStringLiteral("e"));
}

TEST(DisplayListTest, PagesWithoutItemsAndInertItemsGiveNothing)
{
    DisplayList list;
    EXPECT_EQ(list.page(1).size(), 0u);
    EXPECT_EQ(list.lastPage(), 0);

    // Page 0 and page -3 items are still stored, so texts().size() is 2, but no page index lists
    // them.
    list.addText(TextItem{}); // an all-zero item stays inert
    list.addLine(line(-3));
    list.addText(text(2, "x"));
    EXPECT_EQ(list.page(0).size(), 0u);
    EXPECT_EQ(list.page(-3).size(), 0u);
    EXPECT_EQ(list.page(1).size(), 0u);
    EXPECT_EQ(list.page(1000000).size(), 0u);
    EXPECT_EQ(list.lastPage(), 2);
    EXPECT_EQ(list.texts().size(), 2u);
}

TEST(DisplayListTest, ReplacingAnItemMovesItToItsNewPageInListOrder)
{
    DisplayList list;
    list.addText(text(1, "a"));
    list.addText(text(2, "b"));
    list.addText(text(2, "c"));
    list.addText(text(3, "d"));

    // An item pushed on to the next page, as an overflow does.
    list.replaceText(1, text(3, "b"));
    EXPECT_EQ(list.page(2).texts, (std::vector<int>{2}));
    EXPECT_EQ(list.page(3).texts, (std::vector<int>{1, 3}));
    EXPECT_EQ(list.texts()[1].Text, QStringLiteral("b"));

    // The only items of the last page moving back lower the last page.
    list.replaceText(1, text(1, "b"));
    list.replaceText(3, text(1, "d"));
    EXPECT_EQ(list.page(1).texts, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(list.page(3).size(), 0u);
    EXPECT_EQ(list.lastPage(), 2);

    // Index 17 is past the end of four texts, so lastPage() stays 2.
    list.replaceText(17, text(9, "out of range")); // ignored
    EXPECT_EQ(list.lastPage(), 2);
}

TEST(DisplayListTest, ClearEmptiesTheListAndReleasesSharedPictures)
{
    DisplayList list;
    auto holder = std::make_shared<PictureHolder>(QImage(4, 4, QImage::Format_RGB32));
    {
        PictureItem picture = on<PictureItem>(1);
        picture.Picture = holder;
        list.addPicture(picture);
    }
    list.addText(text(5, "x"));
    // Two owners: the test's holder and the copy inside the list's item, since the local
    // PictureItem has gone out of scope.
    EXPECT_EQ(holder.use_count(), 2);

    list.clear();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.lastPage(), 0);
    EXPECT_EQ(list.page(5).size(), 0u);
    // After clear() only the test's holder is left.
    EXPECT_EQ(holder.use_count(), 1);
}
