#pragma once

#include "base/bytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace tamiq::test {

/// A folder for files, and seeded random bytes to fill them with.
class MediaTest : public testing::Test {
protected:
    Bytes RandomBytes(std::size_t count)
    {
        Bytes bytes(count);
        std::ranges::generate(bytes, [this] { return static_cast<std::uint8_t>(random()); });
        return bytes;
    }

    Bytes ContentsOf(const QString& name) const
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        return {bytes.begin(), bytes.end()};
    }

    std::mt19937 random{2024};
    QTemporaryDir folder;
};

inline Bytes Cut(ByteReader bytes, std::size_t at, std::size_t count)
{
    const ByteView view = bytes.View(at, count);
    return {view.begin(), view.end()};
}

} // namespace tamiq::test
