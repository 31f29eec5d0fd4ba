// Printing a DataWindow: its page layout turned into painter calls (band backgrounds, then each
// band's objects, clipped to the band), one display list per page added to the print job.

#include "runtime/controls/datawindow_print.h"

#include "runtime/paint/painter.h"

#include "runtime/core/convert.h"
#include "runtime/core/error.h"
#include "runtime/paint/display_list.h"
#include "runtime/paint/units.h"
#include "runtime/print/print_job.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

// A property that may follow an expression, as a number for `row`; its plain value when the
// expression cannot be evaluated.
long number_of(dw::Engine& engine, const dw::ExpressionText& property, long row) {
    if (property.has_expression()) {
        try {
            Value v = engine.evaluate(property.expression, row);
            if (v.is_numeric())
                return to_long(v);
            if (v.type() == ValueType::String)
                return text_to_long(v.as_string());
        } catch (const RuntimeError&) {
        }
    }
    return text_to_long(property.value);
}

Font font_of(dw::Engine& engine, const dw::Font& font, long row) {
    Font f;
    f.face = font.face;
    f.size = font.height;
    f.weight = static_cast<int>(number_of(engine, font.weight, row));
    f.italic = number_of(engine, font.italic, row) != 0;
    f.underline = number_of(engine, font.underline, row) != 0;
    f.charset = font.charset;
    f.family = font.family;
    f.pitch = font.pitch;
    return f;
}

// Pen widths are in layout units in the definition, pixels of the device on the painter.
Pen pen_of(dw::Engine& engine, const dw::Pen& pen, long row) {
    Pen p;
    p.color = number_of(engine, pen.color, row);
    p.width = std::max(1, static_cast<int>(std::lround(pen.width / units_per_pixel(Axis::Horizontal))));
    switch (pen.style) {
    case 1: p.style = PenStyle::Dash; break;
    case 2: p.style = PenStyle::Dot; break;
    case 3:
    case 4: p.style = PenStyle::DashDot; break;
    case 5: p.style = PenStyle::None; break;
    default: p.style = PenStyle::Solid; break;
    }
    return p;
}

HAlign align_of(int alignment) {
    switch (alignment) {
    case 1: return HAlign::Right;
    case 2: return HAlign::Center;
    default: return HAlign::Left;
    }
}

const dw::Band* band_definition(const dw::Definition& definition, const dw::BandPlacement& band) {
    const dw::DataWindowPart& part = definition.part();
    switch (band.kind) {
    case dw::BandKind::Header: return &part.header;
    case dw::BandKind::Detail: return &part.detail;
    case dw::BandKind::Summary: return &part.summary;
    case dw::BandKind::Footer: return &part.footer;
    case dw::BandKind::GroupHeader:
    case dw::BandKind::GroupTrailer: {
        if (band.level < 1 || band.level > static_cast<int>(part.groups.size()))
            return nullptr;
        const dw::Group& group = part.groups[static_cast<std::size_t>(band.level - 1)];
        return band.kind == dw::BandKind::GroupHeader ? &group.header : &group.trailer;
    }
    default: return nullptr;
    }
}

bool belongs_to(const dw::PageItem& item, const dw::BandPlacement& band) {
    const dw::BandRef& ref = item.object->band;
    if (ref.kind != band.kind || item.row != band.row)
        return false;
    if (band.kind == dw::BandKind::GroupHeader || band.kind == dw::BandKind::GroupTrailer)
        return ref.level == band.level;
    return true;
}

// Text objects: columns, computed fields and texts share their drawing.
struct TextLook {
    const dw::Font* font;
    const dw::ExpressionText* color;
    const dw::Background* background;
    const dw::ExpressionText* border;
    int alignment;
};

void draw_text_item(Painter& painter, dw::Engine& engine, const dw::PageItem& item, const TextLook& look) {
    const Rect box{static_cast<double>(item.x), static_cast<double>(item.y), static_cast<double>(item.width),
                   static_cast<double>(item.height)};
    const long mode = number_of(engine, look.background->mode, item.row);
    const long back = number_of(engine, look.background->color, item.row);
    if (mode == 2 && !is_transparent(back)) {
        painter.set_pen(Pen{back, 0, PenStyle::None});
        painter.set_brush(Brush{back});
        painter.draw_rect(box);
    }
    const long border = number_of(engine, *look.border, item.row);
    if (border == 4) {
        painter.set_pen(Pen{color::Black, 1, PenStyle::Solid});
        painter.draw_line({box.x, box.bottom()}, {box.right(), box.bottom()});
    } else if (border != 0) {
        painter.set_pen(Pen{color::Black, 1, PenStyle::Solid});
        painter.set_brush(Brush{color::Transparent});
        painter.draw_rect(box);
    }
    if (item.text.empty())
        return;
    painter.set_font(font_of(engine, *look.font, item.row));
    painter.set_text_color(number_of(engine, *look.color, item.row));
    painter.set_text_background(color::Transparent);
    painter.draw_text(box, item.text, align_of(look.alignment), VAlign::Top);
}

void draw_item(Painter& painter, dw::Engine& engine, const dw::PageItem& item) {
    using dw::ObjectKind;
    const dw::Object& object = *item.object;
    const Rect box{static_cast<double>(item.x), static_cast<double>(item.y), static_cast<double>(item.width),
                   static_cast<double>(item.height)};
    switch (object.kind()) {
    case ObjectKind::Column: {
        const auto& o = static_cast<const dw::ColumnObject&>(object);
        draw_text_item(painter, engine, item, TextLook{&o.font, &o.color, &o.background, &o.border, o.alignment});
        break;
    }
    case ObjectKind::Compute: {
        const auto& o = static_cast<const dw::ComputeObject&>(object);
        draw_text_item(painter, engine, item, TextLook{&o.font, &o.color, &o.background, &o.border, o.alignment});
        break;
    }
    case ObjectKind::Text: {
        const auto& o = static_cast<const dw::TextObject&>(object);
        draw_text_item(painter, engine, item, TextLook{&o.font, &o.color, &o.background, &o.border, o.alignment});
        break;
    }
    case ObjectKind::Line: {
        const auto& o = static_cast<const dw::LineObject&>(object);
        painter.set_pen(pen_of(engine, o.pen, item.row));
        painter.draw_line({box.x, box.y}, {box.x + box.width, box.y + box.height});
        break;
    }
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
    case ObjectKind::Ellipse: {
        const auto& o = static_cast<const dw::ShapeObject&>(object);
        painter.set_pen(pen_of(engine, o.pen, item.row));
        // Hatch 6 is a solid fill; the hatch patterns are drawn as no fill.
        const long fill = o.brush.hatch == 6 ? number_of(engine, o.brush.color, item.row) : color::Transparent;
        painter.set_brush(Brush{fill});
        if (object.kind() == ObjectKind::Rectangle)
            painter.draw_rect(box);
        else if (object.kind() == ObjectKind::Ellipse)
            painter.draw_ellipse(box);
        else
            painter.draw_round_rect(box, o.ellipse_width / 2.0, o.ellipse_height / 2.0);
        break;
    }
    case ObjectKind::GroupBox: {
        const auto& o = static_cast<const dw::GroupBoxObject&>(object);
        const Font font = font_of(engine, o.font, item.row);
        painter.set_pen(Pen{color::Black, 1, PenStyle::Solid});
        painter.set_brush(Brush{color::Transparent});
        // The frame runs through the middle of the caption's line.
        const double caption = std::min(box.height, points_to_units(font.point_size() * 1.2, Axis::Vertical));
        painter.draw_rect(Rect{box.x, box.y + caption / 2, box.width, box.height - caption / 2});
        if (!o.text.empty()) {
            painter.set_font(font);
            painter.set_text_color(number_of(engine, o.color, item.row));
            painter.set_text_background(color::White);
            painter.draw_text(Rect{box.x + 16, box.y, std::max(0.0, box.width - 32), caption}, o.text, HAlign::Left,
                              VAlign::Middle);
        }
        break;
    }
    default: break; // buttons, pictures, graphs and reports are not printed
    }
}

// A grid prints its cell lines (unless they are shown only or never): each cell of the header and
// detail bands ruled over the band's height.
bool prints_grid_lines(const dw::Settings& settings) {
    return settings.style == dw::PresentationStyle::Grid && (settings.grid_lines == 0 || settings.grid_lines == 3);
}

void draw_cell_lines(Painter& painter, const dw::PageItem& item, const dw::BandPlacement& band) {
    const dw::ObjectKind kind = item.object->kind();
    if (kind != dw::ObjectKind::Column && kind != dw::ObjectKind::Compute && kind != dw::ObjectKind::Text)
        return;
    if (band.kind != dw::BandKind::Header && band.kind != dw::BandKind::Detail)
        return;
    painter.set_pen(Pen{color::Black, 0, PenStyle::Solid});
    painter.set_brush(Brush{color::Transparent});
    painter.draw_rect(Rect{static_cast<double>(item.x), static_cast<double>(band.y), static_cast<double>(item.width),
                           static_cast<double>(band.height)});
}

} // namespace

void draw_datawindow_page(Painter& painter, dw::Engine& engine, const dw::PageLayout& layout, long page,
                          double width) {
    if (page < 1 || page > layout.page_count())
        return;
    const std::vector<dw::PageItem> items = dw::page_items(engine, layout, page);
    std::size_t next = 0;
    for (const dw::BandPlacement& band : layout.pages[static_cast<std::size_t>(page - 1)].bands) {
        const Rect area{0, static_cast<double>(band.y), width, static_cast<double>(band.height)};
        if (const dw::Band* definition = band_definition(engine.definition(), band)) {
            const long color = number_of(engine, definition->color, band.row);
            if (band.height > 0 && !is_transparent(color)) {
                painter.set_pen(Pen{color, 0, PenStyle::None});
                painter.set_brush(Brush{color});
                painter.draw_rect(area);
            }
        }
        painter.save();
        painter.clip(Rect{-1e6, area.y, 2e6, area.height});
        const bool grid_lines = prints_grid_lines(engine.definition().settings());
        for (; next < items.size() && belongs_to(items[next], band); ++next) {
            draw_item(painter, engine, items[next]);
            if (grid_lines)
                draw_cell_lines(painter, items[next], band);
        }
        painter.restore();
    }
}

long print_datawindow(dw::Engine& engine, PrintJob& job) {
    const dw::Settings& settings = engine.definition().settings();
    const PageSetup& paper = job.page_setup();
    const double left = settings.print_margin_left;
    const double top = settings.print_margin_top;
    const double width = std::max(0.0, paper.width - left - settings.print_margin_right);
    const double height = std::max(0.0, paper.height - top - settings.print_margin_bottom);
    const dw::PageLayout layout = engine.paginate(static_cast<int>(height));
    for (long page = 1; page <= layout.page_count(); ++page) {
        DisplayList list;
        RecordingPainter painter(list);
        painter.translate(left, top);
        painter.clip(Rect{0, 0, width, height});
        draw_datawindow_page(painter, engine, layout, page, width);
        job.add_page(list);
    }
    return layout.page_count();
}

int print_datawindow(dw::Engine& engine, PrintSpooler& spooler) {
    const std::string name = engine.has_definition() ? engine.definition().settings().print_document_name : "";
    const long number = spooler.open(name, false);
    if (number < 0)
        return -1;
    if (engine.has_definition())
        print_datawindow(engine, *spooler.job(number));
    spooler.close(number);
    return 1;
}

} // namespace rt
