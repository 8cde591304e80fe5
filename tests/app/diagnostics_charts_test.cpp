#include "app/widgets/diagnostics_charts.h"

#include "archive/tables/layouts.h"
#include "support/test_run.h"

#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>

namespace tamiq {
namespace {

using testing::ElementsAre;

class DiagnosticsChartsTest : public testing::Test {
protected:
    DiagnosticsChartsTest()
    {
        SetupDiagnosticsPPGrids(run_.Context);
        charts_.resize(1200, 600);
        charts_.show();
    }

    static int ColumnOf(int counter) { return counter + 1; }

    void Fill(int counter, const QStringList& cells)
    {
        for (int i = 0; i < cells.size(); ++i)
            grid_.SetCell(i + 1, ColumnOf(counter), cells[i]);
    }

    void Tick(int counter, bool ticked = true)
    {
        grid_.SetTraits(kDiagnosticsChartRow, ColumnOf(counter), {.Checked = ticked});
        charts_.Rebuild();
        QApplication::processEvents();
    }

    QSplitter& Panel() { return *qobject_cast<QSplitter*>(charts_.widget(1)); }
    QChart& Chart(int index) { return *qobject_cast<QChartView*>(Panel().widget(index))->chart(); }

    double Top(int index) { return qobject_cast<QValueAxis*>(Chart(index).axes(Qt::Vertical).at(0))->max(); }

    QStringList Plotted()
    {
        QStringList titles;
        for (int i = 0; i < Panel().count(); ++i) {
            if (Panel().widget(i)->isVisible())
                titles << Chart(i).series().at(0)->name();
        }
        return titles;
    }

    test::TestRun run_;
    Grid& grid_ = run_.Grids.asDiagnosDaysArch.PP;
    DiagnosticsCharts charts_{grid_, new QWidget};
};

TEST_F(DiagnosticsChartsTest, PlotsTheFirstThreeTickedCountersFromTheLeft)
{
    Tick(20);
    EXPECT_EQ(Panel().width(), 596);

    for (const int counter : {9, 12, 5})
        Tick(counter);
    EXPECT_THAT(Plotted(), ElementsAre("5", "9", "12"));

    Tick(20, false);
    Tick(9, false);
    EXPECT_THAT(Plotted(), ElementsAre("5", "12"));
    EXPECT_NEAR(Panel().widget(0)->height(), Panel().widget(1)->height(), 1);

    Tick(5, false);
    Tick(12, false);
    EXPECT_FALSE(Panel().isVisible());
}

TEST_F(DiagnosticsChartsTest, SkipsCellsThatAreNoIntegersAndSharesOneScale)
{
    Fill(1, {"8", "", "1,5", "149"});
    Fill(2, {"250"});

    Tick(1);
    EXPECT_THAT(qobject_cast<QLineSeries*>(Chart(0).series().at(0))->points(),
                ElementsAre(QPointF(1, 8), QPointF(4, 149)));
    EXPECT_EQ(Top(0), 150);

    Tick(2);
    EXPECT_EQ(Top(0), 253);
    EXPECT_EQ(Top(1), 253);
}

TEST_F(DiagnosticsChartsTest, GivesTheAxisALengthWhenNothingIsAboveZero)
{
    Fill(1, {"0", "0"});
    Tick(1);
    EXPECT_EQ(Top(0), 1);
}

} // namespace
} // namespace tamiq
