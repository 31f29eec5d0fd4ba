#pragma once
// The pictures the windows name, drawn by the system itself: the toolbar buttons (pics\...), the
// glyphs of the command buttons (.\bmp\...), the toolbar strip's background and the graph
// wizard's chart-type gallery (resvqpic\...).

#include "tools/gen_pictures/image.h"

#include <string>
#include <vector>

namespace pictures {

enum class Format { Bmp, Gif };

struct Picture {
    std::string name; // as the windows name it, relative to the working directory ("pics\wtb_save.bmp")
    Format format{Format::Bmp};
    Image image;
    // The file's bytes in its format.
    std::string file() const;
};

// Background of the button pictures: the button face the toolkit paints them on.
inline constexpr Rgb button_face{240, 240, 240};

// Toolbar buttons, 24 x 24.
inline constexpr int toolbar_icon_size = 24;
// Glyphs of command buttons, 16 x 16.
inline constexpr int button_glyph_size = 16;

// The chart-type gallery: 3 rows of 6 cells, laid out in the picture control's layout units
// (the control is 1795 x 988 and stretches the picture over itself); the picture is that size in
// pixels of the fixed screen metrics, 7/32 pixel a horizontal unit and 1/4 a vertical one.
inline constexpr int gallery_width = 393;
inline constexpr int gallery_height = 247;
inline constexpr int gallery_rows = 3;
inline constexpr int gallery_columns = 6;
// Left, top, cell width and cell height of the grid, in the control's layout units.
inline constexpr int gallery_left = 25;
inline constexpr int gallery_top = 30;
inline constexpr int gallery_cell_width = 287;
inline constexpr int gallery_cell_height = 308;
inline constexpr int gallery_control_width = 1795;
inline constexpr int gallery_control_height = 988;

// Pixel bounds of a gallery cell (row 1 to 3, column 1 to 6): x from x0 up to x1, y likewise.
struct CellBounds {
    int x0, y0, x1, y1;
};
CellBounds gallery_cell(int row, int column);

Image draw_gallery();

// Every picture the windows name, drawn afresh.
std::vector<Picture> workshop_pictures();

} // namespace pictures
