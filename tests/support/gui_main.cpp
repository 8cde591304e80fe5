#include <QApplication>
#include <gmock/gmock.h>

// Fontconfig keeps its configuration until the process ends, and Qt's PDF viewer its thread and its gesture.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:QPdfPageRenderer\nleak:QScroller::grabGesture\n";
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleMock(&argc, argv);
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
