#pragma once

#include "link/prepare_connection.h"
#include "sim/image_files.h"
#include "support/attach.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tamiq::test {

/// A run with a folder for its files. Frames are not logged, which keeps 8192 pages quick.
class FlashRun : public testing::Test, public TestRun {
protected:
    FlashRun() { Request.ExchangeLogMemo = nullptr; }

    QString Path(const QString& name) const { return folder_.filePath(name); }

    static Bytes ContentsOf(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        Bytes bytes(file.size());
        file.read(reinterpret_cast<char*>(bytes.data()), std::ssize(bytes));
        return bytes;
    }

    /// An FL2 image of the memory in which pages 800 to 807 fail their check.
    static Bytes DamagedImage(const sim::Memory& memory)
    {
        Bytes image = sim::Fl2Image(memory);
        image[4 + 100 * 8514 + 7] ^= 1;
        return image;
    }

    QString LastStage() const { return ActionLog.Cell(ActionLog.RowCount() - 1, kLogStage); }
    int Code() const { return static_cast<int>(Answer.ErrorCode); }

    /// Asks to stop as soon as the log's last row is this one.
    void CancelAt(const QString& stage)
    {
        View.Cancels = [this, stage] { return LastStage() == stage; };
    }

private:
    QTemporaryDir folder_;
};

} // namespace tamiq::test
