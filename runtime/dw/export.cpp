// Export of a DataWindow's rows as tab-separated text or CSV.

#include "runtime/dw/export.h"

#include "runtime/dw/engine.h"

#include "runtime/core/format.h"

namespace rt::dw {

// Turns the rows of one engine buffer into a single string. export_rows settles the column list,
// then sends each heading and value through export_field, which makes it fit the chosen format,
// and joins the results with the separator. Both formats test single bytes, which suits GBK text:
// a trail byte is never below 0x40, so a comma, quote, tab or line break byte is never half a
// character.
std::string export_field(const std::string& value, ExportFormat format) {
    if (format == ExportFormat::Text) {
        std::string out = value;
        for (char& c : out)
            if (c == '\t' || c == '\r' || c == '\n')
                c = ' ';
        return out;
    }
    if (value.find_first_of(",\"\r\n") == std::string::npos)
        return value;
    std::string out = "\"";
    for (char c : value) {
        out += c;
        // The value a"b leaves as "a""b", so a reader can tell an inner quote from the closing
        // one.
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

std::string export_rows(Engine& engine, const ExportOptions& options) {
    std::vector<int> columns = options.columns;
    if (columns.empty())
        for (int c = 1; c <= engine.column_count(); ++c)
            columns.push_back(c);
    const char separator = options.format == ExportFormat::Text ? '\t' : ',';
    std::string out;
    auto line = [&](const std::vector<std::string>& values) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0)
                out += separator;
            out += export_field(values[i], options.format);
        }
        out += "\r\n";
    };
    if (options.headers) {
        std::vector<std::string> names;
        // A number the engine has no column for still gets an empty heading, which keeps the later
        // headings above their values.
        for (int c : columns)
            names.push_back(engine.column(c) ? engine.column(c)->name : std::string());
        line(names);
    }
    const long rows = engine.buffer_row_count(options.buffer);
    for (long r = 1; r <= rows; ++r) {
        std::vector<std::string> values;
        for (int c : columns) {
            // display_text takes no buffer, so rows of the other buffers are written with their
            // stored values even when display_values is set.
            if (options.display_values && options.buffer == Buffer::Primary)
                values.push_back(engine.display_text(r, c));
            else
                values.push_back(string_of(engine.item(r, c, options.buffer)));
        }
        line(values);
    }
    return out;
}

} // namespace rt::dw
