#pragma once

#include "devicedata/common_block_grid.h"
#include "devicedata/full_block_grid.h"
#include "support/hex.h"
#include "support/test_run.h"

#include <gtest/gtest.h>

namespace tamiq::test {

/// A block of zeros into which a test writes the fields that it cares about.
struct BlockBytes {
    Bytes Data;

    explicit BlockBytes(std::size_t size) : Data(size) {}

    BlockBytes& At(std::size_t offset, const char* hex)
    {
        CopyBytes(Hex(hex), Data, offset);
        return *this;
    }

    BlockBytes& Floats(std::size_t offset, std::initializer_list<float> values)
    {
        ByteWriter bytes;
        for (const float value : values)
            bytes.F32(value);
        CopyBytes(bytes.View(), Data, offset);
        return *this;
    }
};

/// Every byte holds its own offset, so a field that is read from a wrong place shows it.
inline BlockBytes CountingBytes(std::size_t size)
{
    BlockBytes block(size);
    for (std::size_t i = 0; i < size; ++i)
        block.Data[i] = static_cast<std::uint8_t>(i);
    return block;
}

struct BlockTest : testing::Test, TestRun {
    /// Shows a common block in both of its grids.
    void ShowCommon(Firmware firmware, const BlockBytes& block)
    {
        Answer.Firmware = firmware;
        if (firmware.Is400Family())
            Answer.Common400 = DecodeCommonBlock400(block.Data);
        else
            Answer.Common800 = DecodeCommonBlock800(block.Data);
        ShowFullCommonBlock(Context);
        ShowCommonBlock(Context);
    }
};

/// "title=value" for each row, as the user sees it.
inline QStringList Lines(const Grid& grid)
{
    QStringList lines;
    for (int row = 0; row < grid.RowCount(); ++row)
        lines << grid.Cell(row, 0) + '=' + grid.PublicText(row, 1);
    return lines;
}

inline int RowTitled(const Grid& grid, const QString& title)
{
    const auto row = static_cast<int>(ColumnOf(grid, 0).indexOf(title));
    EXPECT_GE(row, 0) << title.toStdString();
    return row;
}

inline QString ValueOf(const Grid& grid, const QString& title)
{
    return grid.Cell(RowTitled(grid, title), 1);
}

} // namespace tamiq::test
