#include "app/widgets/grid_view.h"

#include <QSignalSpy>

namespace tamiq {
namespace {

class GridViewTest : public testing::Test {
protected:
    void Show(int columns)
    {
        grid.Reset(std::vector<GridColumn>(columns, {"Title", 40}));
        view.resize(500, 300);
        view.show();
        QApplication::processEvents();
    }

    QModelIndex Cell(int row, int column) const { return view.model()->index(row, column); }

    Grid grid;
    GridView view{"view", grid};
};

TEST_F(GridViewTest, TakesManyChangesInOneStepAndKeepsTheFollowedRowInSight)
{
    Show(6);
    const QSignalSpy insertions(view.model(), &QAbstractItemModel::rowsInserted);
    for (int row = 0; row < 1000; ++row)
        grid.Follow(
            grid.AppendRow({QString::number(row), "a text wider than its column\nand a second line"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.model()->rowCount() == 1000; }));

    EXPECT_EQ(insertions.size(), 1);
    EXPECT_TRUE(view.viewport()->rect().contains(view.visualRect(Cell(999, 1))));
    EXPECT_GT(view.columnWidth(1), view.fontMetrics().horizontalAdvance("a text wider than its column"));
    EXPECT_GE(view.rowHeight(999), 2 * view.fontMetrics().height());

    // A repaint may come before the view has caught up.
    grid.Reset({{"Other"}});
    view.grab();
}

TEST_F(GridViewTest, WrapsAListToTheWidthOfTheView)
{
    Show(2);
    const QString longText = QString("word ").repeated(30);
    for (int row = 0; row < 9; ++row) // they need a scroll bar only once they are wrapped
        grid.AppendRow({longText, longText});
    for (const int width : {500, 300}) {
        view.resize(width, 300);
        view.CatchUp();
        QApplication::processEvents();
        EXPECT_LE(view.columnWidth(0), width / 2);
        EXPECT_GE(view.rowHeight(0), 4 * view.fontMetrics().height());
    }
}

TEST_F(GridViewTest, BreaksAFigureThatIsTooLongForItsCell)
{
    Show(2);
    grid.AppendRow({"sum", QString(100, u'7')});
    view.CatchUp();
    EXPECT_GE(view.rowHeight(0), 2 * view.fontMetrics().height());
}

TEST_F(GridViewTest, LetsTheUserChangeOnlyWhatTheTraitsAllow)
{
    Show(2);
    grid.SetRowCount(4);
    grid.SetTraits(0, 1, {.Editable = true, .Choices = {"Нет", "Да"}});
    grid.SetTraits(1, 1, {.Checked = false});
    grid.SetTraits(2, 1, {.Button = CellButton::FramDump, .ButtonCaption = "В файл"});
    view.CatchUp();
    const auto click = [&](QPoint at) { QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at); };

    view.edit(Cell(0, 1));
    auto* const list = view.findChild<QComboBox*>();
    list->setCurrentText("Да");
    view.setCurrentIndex(Cell(3, 0));
    emit view.itemDelegate()->commitData(list);
    EXPECT_EQ(grid.Cell(0, 1), "Да");
    EXPECT_FALSE(view.model()->setData(Cell(3, 1), "x"));

    click(view.visualRect(Cell(1, 1)).topLeft() + QPoint(10, 10));
    EXPECT_EQ(grid.Traits(1, 1).Checked, true);

    std::vector<CellButton> pressed;
    QObject::connect(&view, &GridView::ButtonClicked, [&](CellButton button) { pressed.push_back(button); });
    click(view.visualRect(Cell(2, 1)).topLeft() + QPoint(10, 10));
    click(view.visualRect(Cell(2, 1)).topRight() + QPoint(-10, 10));
    QApplication::processEvents();
    EXPECT_THAT(pressed, testing::ElementsAre(CellButton::FramDump));
}

} // namespace
} // namespace tamiq
