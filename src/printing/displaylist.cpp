/*
 * Keeps every item in one of four arrays and, per page, the ascending positions of that page's
 * items. Adding appends to an array and, for a page above 0, to that page's index. Replacing moves
 * the index entry when the page changes, and truncating pops items from the back and unindexes
 * them. The highest page is raised as pages are indexed and rescanned only when that page's entry
 * empties and is erased. Page lists stay ascending because positions are appended in growing order
 * and replacement inserts in sorted place.
 */
#include "printing/displaylist.h"
#include <algorithm>
#include <cstdint>
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {
// Shared empty result that page() returns by reference for a page with no entry.
const DisplayList::PageItems kNoItems;

template <class Item>
int append(std::vector<Item>& items, const Item& item)
{
    items.push_back(item);
    return static_cast<int>(items.size()) - 1;
}
}

// The map's operator[] creates an empty entry on first use; callers pass only pages above 0.
std::vector<int>& DisplayList::slot(int page, std::vector<int> PageItems::*kind)
{
    m_lastPage = std::max(m_lastPage, page);
    return m_pages[page].*kind;
}

// A page without an entry is ignored. The entry is erased only when all four of its lists are
// empty, and the last page is rescanned only if that entry was it.
void DisplayList::unindex(int page, std::vector<int> PageItems::*kind, int index)
{
    auto it = m_pages.find(page);
    if (it == m_pages.end())
        return;
    auto& v = it->second.*kind;
    v.erase(std::remove(v.begin(), v.end(), index), v.end());
    if (it->second.size() == 0) {
        m_pages.erase(it);
        if (page == m_lastPage)
            recomputeLastPage();
    }
}

void DisplayList::recomputeLastPage()
{
    m_lastPage = 0;
    for (const auto& [p, items] : m_pages)
        m_lastPage = std::max(m_lastPage, p);
}

int DisplayList::addText(const TextItem& item)
{
    const int i = append(m_texts, item);
    if (item.Page > 0)
        slot(item.Page, &PageItems::texts).push_back(i);
    return i;
}

// The page is read before the move, since the item is left moved-from.
int DisplayList::addText(TextItem&& item)
{
    const int32_t page = item.Page;
    m_texts.push_back(std::move(item));
    const int i = static_cast<int>(m_texts.size()) - 1;
    if (page > 0)
        slot(page, &PageItems::texts).push_back(i);
    return i;
}

int DisplayList::addLine(const LineItem& item)
{
    const int i = append(m_lines, item);
    if (item.Page > 0)
        slot(item.Page, &PageItems::lines).push_back(i);
    return i;
}

int DisplayList::addPicture(const PictureItem& item)
{
    const int i = append(m_pictures, item);
    if (item.Page > 0)
        slot(item.Page, &PageItems::pictures).push_back(i);
    return i;
}

int DisplayList::addBarcode(const BarcodeItem& item)
{
    const int i = append(m_barcodes, item);
    if (item.Page > 0)
        slot(item.Page, &PageItems::barcodes).push_back(i);
    return i;
}

// Moves the index entry when an item changes page, keeping list order on
// the new page.
template <class Item>
void DisplayList::replaceIn(std::vector<Item>& items, std::vector<int> PageItems::*kind, int index, const Item& item)
{
    if (index < 0 || index >= static_cast<int>(items.size()))
        return;
    const int oldPage = items[index].Page;
    items[index] = item;
    // Same page: the index entry holds only the position, which is unchanged, so nothing more is
    // needed.
    if (oldPage == item.Page)
        return;
    if (oldPage > 0)
        unindex(oldPage, kind, index);
    if (item.Page > 0) {
        auto& v = slot(item.Page, kind);
        // upper_bound keeps the list ascending: inserting 5 into 2, 7, 9 gives 2, 5, 7, 9.
        v.insert(std::upper_bound(v.begin(), v.end(), index), index);
    }
}

void DisplayList::replaceText(int index, const TextItem& item) { replaceIn(m_texts, &PageItems::texts, index, item); }
void DisplayList::replaceLine(int index, const LineItem& item) { replaceIn(m_lines, &PageItems::lines, index, item); }
void DisplayList::replacePicture(int index, const PictureItem& item)
{
    replaceIn(m_pictures, &PageItems::pictures, index, item);
}
void DisplayList::replaceBarcode(int index, const BarcodeItem& item)
{
    replaceIn(m_barcodes, &PageItems::barcodes, index, item);
}

const DisplayList::PageItems& DisplayList::page(int page) const
{
    auto it = m_pages.find(page);
    return it == m_pages.end() ? kNoItems : it->second;
}

bool DisplayList::isEmpty() const
{
    // Items on page 0 or below count here although no page lists them.
    return m_texts.empty() && m_lines.empty() && m_pictures.empty() && m_barcodes.empty();
}

void DisplayList::clear()
{
    m_texts.clear();
    m_lines.clear();
    m_pictures.clear();
    m_barcodes.clear();
    m_pages.clear();
    m_lastPage = 0;
}

// Items are indexed in the order they were added, so the dropped ones are
// the last entries of their pages.
template <class Item>
void DisplayList::truncateIn(std::vector<Item>& items, std::vector<int> PageItems::*kind, size_t size)
{
    // With 5 texts and a mark of 3, positions 4 and then 3 are unindexed and popped.
    while (items.size() > size) {
        const int index = static_cast<int>(items.size()) - 1;
        if (items.back().Page > 0)
            unindex(items.back().Page, kind, index);
        items.pop_back();
    }
}

void DisplayList::truncate(const Mark& mark)
{
    truncateIn(m_texts, &PageItems::texts, mark.texts);
    truncateIn(m_lines, &PageItems::lines, mark.lines);
    truncateIn(m_pictures, &PageItems::pictures, mark.pictures);
    truncateIn(m_barcodes, &PageItems::barcodes, mark.barcodes);
}

namespace {
// A large array is first written item by item; asking for huge pages over
// it lets the system map it in a few faults rather than one per 4 KB page.
template <class Item>
void adviseLarge(const std::vector<Item>& items)
{
#ifdef __linux__
    constexpr uintptr_t kHuge = uintptr_t(2) << 20;
    const auto begin = reinterpret_cast<uintptr_t>(items.data());
    const uintptr_t end = begin + items.capacity() * sizeof(Item);
    // Rounds the start up and the end down to 2 MiB bounds: an array from 3 MiB to 9 MiB is
    // advised from 4 MiB to 8 MiB, and one spanning no whole 2 MiB block gets no call.
    const uintptr_t from = (begin + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t to = end & ~(kHuge - 1);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)items;
#endif
}
}

void DisplayList::reserve(const Mark& sizes)
{
    m_texts.reserve(sizes.texts);
    // Only the text array gets the huge-page advice.
    adviseLarge(m_texts);
    m_lines.reserve(sizes.lines);
    m_pictures.reserve(sizes.pictures);
    m_barcodes.reserve(sizes.barcodes);
}
