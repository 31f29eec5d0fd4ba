#pragma once
// One object of a DataWindow's band drawn for one row into its box through the runtime's painter:
// what the screen (the desktop front end's view) and the printed page draw alike. Texts, columns
// with their display values, computed fields, check boxes, radio buttons, buttons, lines,
// rectangles, ovals, round rectangles and group boxes, with their fonts, colours and colour
// expressions, borders and alignment; every property that may follow an expression is evaluated
// for the row. A background of mode 1 is transparent, every other mode opaque.
//
// Where a medium draws an object its own way (paper leaves buttons and pictures off, prints its
// borders as plain boxes, ...) ObjectDrawing says so; the band loops (the screen's view with its
// scroll, the print's pages) stay with their callers, and so do the selection, focus and editor
// of the screen.

#include "runtime/dw/engine.h"
#include "runtime/dw/pages.h"
#include "runtime/paint/painter.h"

#include <string>
#include <string_view>

namespace rt {

// How one medium draws what the screen and the paper draw apart.
struct ObjectDrawing {
    // Check boxes and radio buttons as their boxes and buttons, buttons, and the frames that
    // stand for pictures, graphs and nested reports. Without: check box and radio button columns
    // show their display text, and buttons, pictures, graphs and reports are left out.
    bool controls = true;
    // Shadow box, lowered and raised borders in their shades; without, each is a plain box.
    bool shaded_borders = true;
    // Text clipped to its box, each of its lines ("\r\n" between them) one font line below the
    // last; without, the text is drawn as one line, cut at its box too.
    bool text_in_box = true;
    // The frame of a group box.
    long group_frame = 0x808080;
    // A group box caption over the object's background colour; without, over white.
    bool caption_on_background = true;
    // The width of one line of text in the font, in layout units. Given, a text object outside a
    // grid whose line is wider than its box reaches past the edge it is not aligned to (both when
    // centred) into the free room there, up to the nearest object on its line (text in its box
    // only); and a text whose line is still too wide goes on over the lines its box has room for.
    double (*text_width)(const Font& font, std::string_view text) = nullptr;
};

// The screen's drawing (everything as it is shown) and the paper's.
ObjectDrawing screen_drawing();
ObjectDrawing paper_drawing();

// A property that may follow an expression, as a number for `row`; its plain value when the
// expression cannot be evaluated.
long property_number(dw::Engine& engine, const dw::ExpressionText& property, long row);

// The colour an object's background fills for `row`: its colour unless its mode is 1
// (transparent); the transparent colour when nothing is filled.
long background_fill(dw::Engine& engine, const dw::Background& background, long row);

// The definition of the band a placement shows; null for a group level the definition lacks.
const dw::Band* band_definition(const dw::Definition& definition, const dw::BandPlacement& band);

// Whether the band's colour, and a selected row's highlight, end at the right edge of the band's
// objects: a grid's rows do (to the right of the last column lies the DataWindow's own
// background); every other band of every style spans the whole width.
bool band_ends_at_its_objects(const dw::Definition& definition, const dw::BandPlacement& band);

// Fills `area` with the band's colour for its row, unless that is transparent.
void draw_band_color(Painter& painter, dw::Engine& engine, const dw::BandPlacement& band, const Rect& area);

// Draws `object` for `row` into `box` (a line from the box's top-left to its bottom-right
// corner). `text` is what a column, computed field or text shows; null: the engine's text of the
// object for the row.
void draw_band_object(Painter& painter, dw::Engine& engine, const dw::Object& object, const Rect& box, long row,
                      const std::string* text, const ObjectDrawing& drawing);

// A grid's cell rule around a column, computed field or text of the header or detail band: the
// object's width over the band's height, in `colour`. Other objects and bands are not ruled.
void draw_cell_rule(Painter& painter, const dw::Object& object, const Rect& box, const dw::BandPlacement& band,
                    long colour);

} // namespace rt
