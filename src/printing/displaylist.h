#pragma once
#include "printing/barcodeitem.h"
#include "printing/lineitem.h"
#include "printing/pictureitem.h"
#include "printing/textitem.h"
#include <unordered_map>
#include <vector>

// Every item of every page of a preview's batch, in the order the layouts
// added them, with an index by page so that drawing or counting one page
// never walks the whole batch. Items on page 0 or below are kept but never
// drawn.
class DisplayList {
public:
    // Positions of one page's items in the four arrays, in list order.
    struct PageItems {
        std::vector<int> texts;
        std::vector<int> lines;
        std::vector<int> pictures;
        std::vector<int> barcodes;
        size_t size() const { return texts.size() + lines.size() + pictures.size() + barcodes.size(); }
    };

    // Each returns the new item's position in its array.
    int addText(const TextItem& item);
    int addText(TextItem&& item);
    int addLine(const LineItem& item);
    int addPicture(const PictureItem& item);
    int addBarcode(const BarcodeItem& item);

    // Replace an item already added (its page may change).
    void replaceText(int index, const TextItem& item);
    void replaceLine(int index, const LineItem& item);
    void replacePicture(int index, const PictureItem& item);
    void replaceBarcode(int index, const BarcodeItem& item);

    const std::vector<TextItem>& texts() const { return m_texts; }
    const std::vector<LineItem>& lines() const { return m_lines; }
    const std::vector<PictureItem>& pictures() const { return m_pictures; }
    const std::vector<BarcodeItem>& barcodes() const { return m_barcodes; }

    // The items of one page; empty for a page that holds none.
    const PageItems& page(int page) const;
    // The highest page number that holds an item (0 for an empty list).
    int lastPage() const { return m_lastPage; }
    bool isEmpty() const;
    // Drops every item and releases the pictures the items shared.
    void clear();

    // The sizes of the four arrays; truncate() drops every item added after
    // the mark was taken (a layout that failed half-way).
    struct Mark {
        size_t texts = 0, lines = 0, pictures = 0, barcodes = 0;
    };
    Mark mark() const { return {m_texts.size(), m_lines.size(), m_pictures.size(), m_barcodes.size()}; }
    void truncate(const Mark& mark);
    // Room for that many items of each kind, so a batch whose size is
    // foreseen fills its arrays without moving them as they grow.
    void reserve(const Mark& sizes);

private:
    std::vector<int>& slot(int page, std::vector<int> PageItems::*kind);
    void unindex(int page, std::vector<int> PageItems::*kind, int index);
    void recomputeLastPage();
    template <class Item>
    void truncateIn(std::vector<Item>& items, std::vector<int> PageItems::*kind, size_t size);
    template <class Item>
    void replaceIn(std::vector<Item>& items, std::vector<int> PageItems::*kind, int index, const Item& item);

    std::vector<TextItem> m_texts;
    std::vector<LineItem> m_lines;
    std::vector<PictureItem> m_pictures;
    std::vector<BarcodeItem> m_barcodes;
    std::unordered_map<int, PageItems> m_pages;
    int m_lastPage = 0;
};
