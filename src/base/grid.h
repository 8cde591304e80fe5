#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace tamiq {

// "Markup" is text whose <sub>, <sup> and <br> tags are drawn as such. Nothing else in it is special.
// Column titles are markup; cells are plain text unless their column or their traits say otherwise.

struct GridColumn {
    QString Title;
    int Width = 0; ///< in pixels; 0 leaves it to the view
    bool Markup = false;
};

/// What a button in a cell starts.
enum class CellButton { None, GraduationReport, SettingsReport, FramDump };

/// What sets one cell apart from plain, read-only text.
struct CellTraits {
    bool Markup = false;
    bool Editable = false;
    bool Secret = false;         ///< masked wherever it is shown or exported, except in its editor
    QStringList Choices;         ///< the drop-down list of an editable cell
    std::optional<bool> Checked; ///< a check box
    CellButton Button = CellButton::None;
    QString ButtonCaption;
    bool Warning = false; ///< on a yellow ground
};

using GridRow = std::vector<QString>;

/// A table of texts that a run fills and the window shows. Rows count from 0 and do not include the titles;
/// a grid whose titles are all empty has no header.
class Grid {
public:
    /// Sets the columns and removes every row.
    void Reset(std::vector<GridColumn> columns, int fixedColumns = 0);
    /// The rows stay, with the new cells empty.
    void AppendColumn(GridColumn description);
    void SetColumn(int column, GridColumn description);
    const std::vector<GridColumn>& Columns() const { return columns_; }
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    /// The leading columns that label the rows.
    int FixedColumns() const { return fixedColumns_; }

    int RowCount() const { return static_cast<int>(rows_.size()); }
    void SetRowCount(int count);
    void ClearRows() { SetRowCount(0); }
    /// Returns the new row's index.
    int AppendRow(GridRow row);
    /// Takes constant time. Not for a grid with cell traits, which stay where they are.
    void PrependRow(GridRow row);

    /// Empty outside the grid.
    const QString& Cell(int row, int column) const;
    /// The cell as it may be shown or exported: a secret is masked.
    QString PublicText(int row, int column) const;
    /// Both add rows up to `row` as needed.
    void SetCell(int row, int column, QString text);
    void SetRow(int row, GridRow cells);

    const CellTraits& Traits(int row, int column) const;
    void SetTraits(int row, int column, CellTraits traits);
    bool IsMarkup(int row, int column) const;

    /// Asks the view to select a row and keep it in sight.
    void Follow(int row);
    /// The view takes each such wish once.
    std::optional<int> TakeFollowedRow();

    /// Counts the calls of `Reset`, so that a view can tell a new layout from new rows.
    int Layout() const { return layout_; }
    /// `onChange` is called after every change, so it must be cheap.
    void Watch(std::function<void()> onChange) { onChange_ = std::move(onChange); }

private:
    GridRow& RowToWrite(int row);
    void Changed() const;

    std::vector<GridColumn> columns_;
    std::deque<GridRow> rows_;
    std::map<std::pair<int, int>, CellTraits> traits_;
    std::optional<int> followedRow_;
    int fixedColumns_ = 0;
    int layout_ = 0;
    std::function<void()> onChange_;
};

} // namespace tamiq
