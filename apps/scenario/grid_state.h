#pragma once
// What a person reads off a grid beyond its table columns: the text of any object in any band
// (computed fields, texts, the heading lines and totals of a report), an object's or band's
// colours and visibility as its expressions give them for a row, whether a cell takes typing, and
// the entries of a cell's drop-down list. Object and band names are GBK; every answer is what the
// grid shows, never a value the engine merely holds.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Control;
namespace dw {
class Engine;
struct Object;
} // namespace dw
} // namespace rt

namespace scenario {

// The object `name` names: the object shown for a column of that name, else the object of that
// name. ActionError when the grid has neither.
const rt::dw::Object& grid_object(rt::dw::Engine& engine, std::string_view grid_name, std::string_view name);

// The row a band object is shown for when the person reads it "in row `row`": its own row in
// the detail band; the group's first (header) or last (trailer) row in a group band; in the
// header and footer the first row the grid shows, in the summary the last row (`row` 0 there).
// ActionError for a row that does not fit the band.
long shown_row(rt::Control& grid, rt::dw::Engine& engine, const rt::dw::Object& object, long row);

// The text the object shows there ("" where its visible expression hides it).
std::string object_text(rt::dw::Engine& engine, const rt::dw::Object& object, long row);

// The texts of every visible column, computed field and text of a band for one row, in reading
// order (top to bottom, left to right). GBK.
std::vector<std::string> band_texts(rt::dw::Engine& engine, const std::string& band, long row);

// What `aspect` ("color", "background", "visible") of the object, or of the band of that name
// ("detail", "header.1", ...; background only), reads for `row`: a colour as its number, or
// "true"/"false".
std::string look(rt::Control& grid, rt::dw::Engine& engine, std::string_view grid_name, std::string_view name,
                 std::string_view aspect, long row);

// Why a person cannot type into the cell (the grid read-only, the column without tab order,
// display only, protected or hidden in that row); empty when the cell takes typing.
std::vector<std::string> typing_refusals(rt::dw::Engine& engine, long row, int column);

// The entries of the cell's drop-down list in order: a drop-down DataWindow's display column
// over its rows, or the column's code table. ActionError for a column without a list.
std::vector<std::string> drop_down_entries(rt::dw::Engine& engine, std::string_view grid_name, long row,
                                           std::string_view column);

} // namespace scenario
