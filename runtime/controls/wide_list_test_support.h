#pragma once
// For print tests: the syntax of a list wider than a page.

#include <string>

namespace rt::test {

// A list of `columns` text columns c1, c2, ..., each 400 wide, with a header text H1, H2, ...
// over each; `orientation` is the definition's print orientation (0 left to the printer).
inline std::string wide_list(int columns, int orientation = 0) {
    std::string table = "table(";
    std::string objects;
    for (int c = 1; c <= columns; ++c) {
        const std::string n = std::to_string(c);
        const std::string x = std::to_string(9 + 410 * (c - 1));
        table += "column=(type=char(10) name=c" + n + " dbname=\"c" + n + "\" ) ";
        objects += "text(band=header text=\"H" + n + "\" border=\"0\" color=\"0\" x=\"" + x +
                   "\" y=\"4\" height=\"64\" width=\"400\" name=c" + n + "_t background.mode=\"1\" )\r\n";
        objects += "column(band=detail id=" + n + " border=\"0\" color=\"0\" x=\"" + x +
                   "\" y=\"4\" height=\"64\" width=\"400\" name=c" + n + " background.mode=\"1\" )\r\n";
    }
    return "release 9;\r\ndatawindow(units=0 color=16777215 print.orientation=" + std::to_string(orientation) +
           " )\r\nheader(height=72 color=\"536870912\" )\r\ndetail(height=72 color=\"536870912\" )\r\n" + table +
           ")\r\n" + objects;
}

} // namespace rt::test
