// Resolution of property paths onto the property tables of the definition's parts.

#include "runtime/dw/property_path.h"

#include "runtime/dw/names.h"
#include "runtime/dw/properties.h"

#include <vector>

namespace rt::dw {

namespace {

// Turns a dotted path into a PropertyRef whose get and set closures act on a live part of the
// definition. resolve_property splits and lower-cases the path, then picks the resolver for the
// DataWindow itself, a placed object or a table column; that resolver looks the name up in a
// property table and passes the entry to bind. The closures made by bind hold references to the
// definition and to the part, so a PropertyRef must not be used after either is gone or replaced.
std::vector<std::string> split_dots(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        auto dot = text.find('.', start);
        parts.emplace_back(text.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (dot == std::string_view::npos)
            return parts;
        start = dot + 1;
    }
}

std::string join_dots(const std::vector<std::string>& parts, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < parts.size(); ++i) {
        if (i > from)
            text += '.';
        text += parts[i];
    }
    return text;
}

bool is_number(std::string_view text) {
    // Nine digits at most, so the largest accepted number, 999999999, fits a 32-bit int. Signs,
    // spaces and empty text are refused.
    return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

template <class Owner>
std::optional<PropertyRef> bind(const Property<Owner>* property, Owner& owner, Definition& definition, PropertyRef ref) {
    if (!property)
        return std::nullopt;
    // An entry without a setter counts as read-only even when it is not flagged so. The set
    // function then stays empty, and calling an empty std::function throws, so callers test
    // read_only first.
    ref.read_only = property->has(ReadOnly) || !property->set;
    ref.get = [property, &owner, &definition] { return property->get(owner, definition); };
    if (!ref.read_only)
        ref.set = [property, &owner, &definition](std::string_view value) {
            return property->set(owner, value, definition);
        };
    return ref;
}

std::optional<PropertyRef> resolve_datawindow(Definition& definition, const std::vector<std::string>& parts) {
    PropertyRef ref;
    ref.object = "datawindow";
    ref.in_part = true;
    ref.property = join_dots(parts, 1);
    const std::string& first = parts[1];
    // "datawindow.table.select" looks up "select" in the table's properties, while ref.property
    // keeps "table.select". A bare "table" has only two parts and goes on to the DataWindow's own
    // properties.
    if (first == "table" && parts.size() > 2)
        return bind(find_property(table_properties(), join_dots(parts, 2), InDescribe), definition.table(),
                    definition, ref);
    if (first == "header" || first == "trailer" || first == "detail" || first == "summary" || first == "footer") {
        std::size_t property_at = 2;
        Band* band = nullptr;
        // "datawindow.header.1.height" has four parts, so "1" is the group level and the property
        // starts at part 3. With only three parts the number is not taken as a level.
        if (parts.size() > 3 && is_number(parts[2]) && (first == "header" || first == "trailer")) {
            BandRef group_band;
            if (BandRef::parse(first + "." + parts[2], group_band))
                band = definition.band(group_band);
            if (!band)
                return std::nullopt;
            property_at = 3;
        } else if (first != "trailer") {
            BandRef plain;
            BandRef::parse(first, plain);
            band = definition.band(plain);
        }
        if (band && parts.size() > property_at) {
            if (auto found = bind(find_property(band_properties(), join_dots(parts, property_at), InDescribe), *band,
                                  definition, ref))
                return found;
        }
        // Once a level was given, an unknown property ends the search. Without one, a name the
        // band table lacks is still tried below as a DataWindow property under its full path.
        if (property_at == 3)
            return std::nullopt;
    }
    return bind(find_property(datawindow_properties(), ref.property, InDescribe), definition, definition, ref);
}

std::optional<PropertyRef> resolve_table_column(Definition& definition, int id, const std::string& property) {
    TableColumn& column = *definition.column(id);
    PropertyRef ref;
    ref.object = column.name;
    ref.property = property;
    ref.in_part = true;
    // Answered here and not from the property table; the text is fixed when the path is resolved,
    // so the closure needs no reference to the column.
    if (property == "type" || property == "id") {
        ref.read_only = true;
        std::string answer = property == "type" ? std::string("column") : std::to_string(id);
        ref.get = [answer] { return answer; };
        return ref;
    }
    return bind(find_property(table_column_properties(), property, InDescribe), column, definition, ref);
}

std::optional<PropertyRef> resolve_object(Definition& definition, Object& object, const std::string& property) {
    PropertyRef ref;
    ref.object = object.name;
    ref.property = property;
    ref.owner = &object;
    if (auto found = bind(find_property(object_properties(object.kind()), property, InDescribe), object, definition, ref))
        return found;
    // Only column objects have a second place to look. The object's own properties were tried
    // first, so they win over table attributes of the same name.
    if (object.kind() != ObjectKind::Column)
        return std::nullopt;
    // The column's table attributes (type, database name, initial value, code table, ...).
    int id = static_cast<ColumnObject&>(object).id;
    auto found = resolve_table_column(definition, id, property);
    if (found) {
        // The reference reports the object the path named instead of the table column; in_part
        // stays true because the value still lives in the table.
        found->object = object.name;
        found->owner = &object;
    }
    return found;
}

} // namespace

std::optional<PropertyRef> resolve_property(Definition& definition, std::string_view path) {
    std::vector<std::string> parts = split_dots(path);
    if (parts.size() < 2)
        return std::nullopt;
    // Starts at 1 because the head keeps its case for the lookups below. An empty segment, as in
    // "a..x" or "a.x.", rejects the whole path.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (parts[i].empty())
            return std::nullopt;
        parts[i] = lower_name(parts[i]);
    }
    const std::string& head = parts[0];
    std::string property = join_dots(parts, 1);
    if (lower_name(head) == "datawindow")
        return resolve_datawindow(definition, parts);
    if (!head.empty() && head[0] == '#') {
        long long id = 0;
        // The range is tested on the long long before the cast to int; column numbers start at 1,
        // so "#0" names nothing.
        if (!is_number(std::string_view(head).substr(1)) || !parse_integer(std::string_view(head).substr(1), id) ||
            id < 1 || id > definition.column_count())
            return std::nullopt;
        if (ColumnObject* object = definition.column_object(static_cast<int>(id)))
            return resolve_object(definition, *object, property);
        return resolve_table_column(definition, static_cast<int>(id), property);
    }
    if (Object* object = definition.find_object(head))
        return resolve_object(definition, *object, property);
    // Reached when no object has the name, so a column that is not placed still resolves; id 0
    // means there is no such column.
    if (int id = definition.column_id(head))
        return resolve_table_column(definition, id, property);
    return std::nullopt;
}

} // namespace rt::dw
