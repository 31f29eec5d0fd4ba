#pragma once
// w_dw_statistic: the statistics of a grid, read-only. Opened with the grid as its object
// parameter; shows the number of rows in the grid's primary buffer (rows a filter hides are not
// counted) and, for the numeric column chosen by its header text (the first visible numeric
// column at first), the count of its non-null values, their sum, average, minimum and maximum,
// exactly as decimals (the average to four places). The list dw_all holds the same figures for
// every visible numeric column. A numeric column that shows a code table's texts is not figured.
// 关闭, Esc and the close box answer "".

#include "host/dialogs/grid_dialog_support.h"
#include "runtime/core/decimal.h"

#include <optional>
#include <string>
#include <vector>

namespace rt {
class CommandButton;
class DataWindowControl;
class DropDownListBox;
class StaticText;
} // namespace rt

namespace host {

// The figures of one numeric column over the primary buffer.
struct ColumnFigures {
    long count{0}; // non-null values
    rt::Decimal sum;
    std::optional<rt::Decimal> average, minimum, maximum; // none without values
};
ColumnFigures column_figures(rt::DataWindowControl& grid, int column);

class w_dw_statistic : public dialogs::GridDialog {
public:
    w_dw_statistic();

    rt::StaticText* st_rows;
    rt::StaticText* st_column;
    rt::DropDownListBox* ddlb_column;
    rt::StaticText* st_count;
    rt::StaticText* st_sum;
    rt::StaticText* st_average;
    rt::StaticText* st_minimum;
    rt::StaticText* st_maximum;
    rt::DataWindowControl* dw_all;
    rt::CommandButton* cb_close;

    void open() override;
    void close() override;
    void ddlb_column_selectionchanged(std::int16_t index);
    void cb_close_clicked();

private:
    void show_column(std::size_t index);

    std::vector<int> m_columns; // the numeric columns, in the list's order
};

void register_w_dw_statistic(rt::Library& library);

} // namespace host
