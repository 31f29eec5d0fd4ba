// Names of object kinds, bands and edit styles, and the construction of default objects.

#include "runtime/dw/objects.h"

#include "runtime/dw/names.h"

#include <array>
#include <utility>

namespace rt::dw {

namespace {

// Translates between enum values and the words used in the syntax, and builds default objects by
// kind. Two constant tables serve both directions: enum to word is a direct index, word to enum a
// linear search over the lowered input. Bands are handled in code instead, because group bands
// carry a level after a dot. The parse functions write their out argument only on success, so a
// caller's value survives a failed parse.
struct KindNames {
    ObjectKind kind;
    std::string_view keyword;
    std::string_view type;
};

// Row order must follow ObjectKind, since the lookups index by enum value; a new kind goes in at
// the same position in both, and the array size grows with it. The two words differ for Ellipse
// and Bitmap.
constexpr std::array<KindNames, 12> k_kinds{{
    {ObjectKind::Column, "column", "column"},
    {ObjectKind::Compute, "compute", "compute"},
    {ObjectKind::Text, "text", "text"},
    {ObjectKind::Line, "line", "line"},
    {ObjectKind::Rectangle, "rectangle", "rectangle"},
    {ObjectKind::RoundRectangle, "roundrectangle", "roundrectangle"},
    {ObjectKind::Ellipse, "ellipse", "oval"},
    {ObjectKind::Bitmap, "bitmap", "picture"},
    {ObjectKind::GroupBox, "groupbox", "groupbox"},
    {ObjectKind::Button, "button", "button"},
    {ObjectKind::Graph, "graph", "graph"},
    {ObjectKind::Report, "report", "report"},
}};

// Indexed by EditStyleKind in the same way, so the order here must match that enum.
constexpr std::array<std::pair<EditStyleKind, std::string_view>, 6> k_edit_styles{{
    {EditStyleKind::Edit, "edit"},
    {EditStyleKind::EditMask, "editmask"},
    {EditStyleKind::Ddlb, "ddlb"},
    {EditStyleKind::Dddw, "dddw"},
    {EditStyleKind::CheckBox, "checkbox"},
    {EditStyleKind::RadioButtons, "radiobuttons"},
}};

} // namespace

std::string_view object_keyword(ObjectKind kind) {
    return k_kinds[static_cast<std::size_t>(kind)].keyword;
}

std::string_view object_type_name(ObjectKind kind) {
    return k_kinds[static_cast<std::size_t>(kind)].type;
}

bool parse_object_keyword(std::string_view keyword, ObjectKind& out) {
    std::string lower = lower_name(keyword);
    for (const auto& entry : k_kinds) {
        // Only the keyword column is searched: "ellipse" is found, but its type name "oval" is
        // not.
        if (entry.keyword == lower) {
            out = entry.kind;
            return true;
        }
    }
    return false;
}

std::string_view edit_style_name(EditStyleKind kind) {
    return k_edit_styles[static_cast<std::size_t>(kind)].second;
}

bool parse_edit_style_name(std::string_view text, EditStyleKind& out) {
    std::string lower = lower_name(text);
    for (const auto& [kind, name] : k_edit_styles) {
        if (name == lower) {
            out = kind;
            return true;
        }
    }
    return false;
}

// The inverse of parse: GroupHeader with level 2 gives "header.2", which parse reads back to an
// equal BandRef. The level is ignored for the other bands.
std::string BandRef::text() const {
    switch (kind) {
    case BandKind::Header: return "header";
    case BandKind::Detail: return "detail";
    case BandKind::Summary: return "summary";
    case BandKind::Footer: return "footer";
    case BandKind::GroupHeader: return "header." + std::to_string(level);
    case BandKind::GroupTrailer: return "trailer." + std::to_string(level);
    case BandKind::Foreground: return "foreground";
    case BandKind::Background: return "background";
    }
    // Reached only by a value outside the enum; it falls back to the default band of BandRef.
    return "detail";
}

bool BandRef::parse(std::string_view text, BandRef& out) {
    std::string lower = lower_name(text);
    static constexpr std::array<std::pair<std::string_view, BandKind>, 6> plain{{
        {"header", BandKind::Header},
        {"detail", BandKind::Detail},
        {"summary", BandKind::Summary},
        {"footer", BandKind::Footer},
        {"foreground", BandKind::Foreground},
        {"background", BandKind::Background},
    }};
    // Whole-word matches come first, so plain "header" is the page header with level 0 and only a
    // dotted name goes on to the group bands.
    for (const auto& [name, kind] : plain) {
        if (lower == name) {
            out = BandRef{kind, 0};
            return true;
        }
    }
    auto dot = lower.find('.');
    if (dot == std::string::npos)
        return false;
    std::string_view head = std::string_view(lower).substr(0, dot);
    std::string_view digits = std::string_view(lower).substr(dot + 1);
    // Checking for digits first shuts out the signs and blanks parse_integer would accept, so
    // "header.+1" fails. At most four digits keeps the level within 9999, which fits the int cast
    // below.
    if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    long long level = 0;
    // Group levels count from 1, so "header.0" is refused. Leading zeros pass: "trailer.02" is
    // level 2 and text() writes it as "trailer.2".
    if (!parse_integer(digits, level) || level < 1)
        return false;
    // Only these two bands take a level; "detail.1" gets this far and still fails.
    if (head == "header")
        out = BandRef{BandKind::GroupHeader, static_cast<int>(level)};
    else if (head == "trailer")
        out = BandRef{BandKind::GroupTrailer, static_cast<int>(level)};
    else
        return false;
    return true;
}

std::unique_ptr<Object> make_object(ObjectKind kind) {
    switch (kind) {
    case ObjectKind::Column: return std::make_unique<ColumnObject>();
    case ObjectKind::Compute: return std::make_unique<ComputeObject>();
    case ObjectKind::Text: return std::make_unique<TextObject>();
    case ObjectKind::Line: return std::make_unique<LineObject>();
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
    // Three kinds share one struct, so the kind is passed in; the other constructors set their
    // own. assign and equals cast by kind, so the struct chosen here must agree with it.
    case ObjectKind::Ellipse: return std::make_unique<ShapeObject>(kind);
    case ObjectKind::Bitmap: return std::make_unique<BitmapObject>();
    case ObjectKind::GroupBox: return std::make_unique<GroupBoxObject>();
    case ObjectKind::Button: return std::make_unique<ButtonObject>();
    case ObjectKind::Graph: return std::make_unique<GraphObject>();
    case ObjectKind::Report: return std::make_unique<ReportObject>();
    }
    // No enumerator leads here; a value cast from outside the enum yields nullptr.
    return nullptr;
}

} // namespace rt::dw
