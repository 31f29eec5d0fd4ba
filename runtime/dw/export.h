#pragma once
// Rows written out as text for the host's export dialog: tab-separated text or CSV, one line per
// row of a buffer, optionally headed by the column names, with the stored values or with the
// values as the DataWindow shows them. The text is GBK, as everywhere inside the runtime; whoever
// writes it to a file converts it at that border.

#include "runtime/dw/row_buffers.h"

#include <string>
#include <vector>

namespace rt::dw {

class Engine;

enum class ExportFormat { Text, Csv };

struct ExportOptions {
    ExportFormat format = ExportFormat::Text;
    bool headers = true;         // a first line with the column names
    bool display_values = false; // the texts the cells show (code tables, formats) instead of the values
    Buffer buffer = Buffer::Primary;
    std::vector<int> columns;    // the columns to write, in this order; empty: every column
};

// Lines end with CR LF. In text, a tab or line break inside a value becomes a blank, so each row
// stays one line; in CSV a value with a comma, a quote or a line break is quoted, its quotes
// doubled. Null is written as nothing.
std::string export_rows(Engine& engine, const ExportOptions& options = {});

// One value as export_rows writes it in that format (for a heading line of one's own).
std::string export_field(const std::string& value, ExportFormat format);

} // namespace rt::dw
