#pragma once

#include "sim/slave.h"

#include <map>

namespace tamiq::sim {

enum class Layout {
    Recorder, ///< The recorder's own flash: live links, FL1, a recorder's FL2 image or raw dump.
    Card,     ///< A flash card with data type 0, whose archives lie some pages lower.
    CardCopy, ///< A flash card with data type 16, whose archives lie where the recorder keeps them.
};

/// A flash chip. Only written pages take room; the others read as erased, 0xFF.
class Memory {
public:
    /// Flash types 7 and 23 have 8192 pages of 1056 bytes, type 3 has 2048 of 264.
    explicit Memory(int flashType, Layout layout = Layout::Recorder);

    int PageSize() const { return pageSize_; }
    int PageCount() const { return pageCount_; }
    Layout PageLayout() const { return layout_; }
    bool IsErased(int firstPage, int pages) const;

    Bytes Page(int page) const { return Peek(page, 0, pageSize_); }

    // Both raise `std::out_of_range` unless the bytes lie within one page of the chip.
    Bytes Peek(int page, int offset, int count) const;
    void Poke(int page, int offset, const Bytes& bytes);

private:
    void CheckRange(int page, int offset, int count) const;

    int pageSize_;
    int pageCount_;
    Layout layout_;
    std::map<int, Bytes> pages_;
};

} // namespace tamiq::sim
