// The syntax writer: walks the same property tables the parser reads, writing each property
// that differs from its default (and the ones always written), so the text is as short as the
// definition allows and reads back to the same model.

#include "runtime/dw/syntax_writer.h"

#include "runtime/dw/properties.h"
#include "runtime/dw/syntax_lexer.h"

namespace rt::dw {

namespace {

constexpr std::string_view k_line_end = "\r\n";

// A property marked Quoted gets quotes even when its text could stand bare; other values get them
// only where is_bare_value turns the text down.
std::string value_text(std::string_view text, bool quoted) {
    if (!quoted && is_bare_value(text))
        return std::string(text);
    return quote_value(text);
}

// Appends name=value for each property of the table that belongs to the syntax and is not at its
// default, in table order. Every attribute ends with a blank, so callers can append the next
// attribute, an argument list or the closing parenthesis without adding a separator.
template <class Owner>
void write_attributes(std::string& out, const PropertyTable<Owner>& table, const Owner& owner,
                      const Definition& definition, std::string_view prefix = {}) {
    for (const auto& property : table) {
        if (!property.has(InSyntax) || property.is_default(owner))
            continue;
        out += prefix;
        out += property.name;
        out += '=';
        out += value_text(property.get(owner, definition), property.has(Quoted));
        out += ' ';
    }
}

// Columns come first, then the table's own properties, then the arguments. Each column ends its
// line and the continuation starts with one blank, so two columns give "table(column=(...)", "
// column=(...)" and then a third line with the properties.
void write_table(std::string& out, const Definition& definition) {
    const Table& table = definition.table();
    out += "table(";
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        if (i > 0) {
            out += k_line_end;
            out += ' ';
        }
        out += "column=(";
        write_attributes(out, table_column_properties(), table.columns[i], definition);
        out += ')';
    }
    // Without columns the properties follow the opening parenthesis on the same line.
    if (!table.columns.empty()) {
        out += k_line_end;
        out += ' ';
    }
    write_attributes(out, table_properties(), table, definition);
    // Argument names always go through quote_value, unlike attribute values, which may stay bare.
    // Commas stand only between the pairs, and the blank at the end matches the one after an
    // attribute.
    if (!table.arguments.empty()) {
        out += "arguments=(";
        for (std::size_t i = 0; i < table.arguments.size(); ++i) {
            if (i > 0)
                out += ',';
            out += '(';
            out += quote_value(table.arguments[i].name);
            out += ", ";
            out += argument_type_text(table.arguments[i].type);
            out += ')';
        }
        out += ") ";
    }
    out += ')';
    out += k_line_end;
}

// The level is not a stored property: it comes from the position in groups(), so index 0 is
// written as level=1 and reordering the groups renumbers them. The index must be below
// groups().size().
void write_group(std::string& out, const Definition& definition, std::size_t index) {
    const Group& group = definition.groups()[index];
    out += "group(level=" + std::to_string(index + 1) + ' ';
    write_attributes(out, group_properties(), group, definition);
    if (!group.by.empty()) {
        out += "by=(";
        for (std::size_t i = 0; i < group.by.size(); ++i) {
            if (i > 0)
                out += " , ";
            out += quote_value(group.by[i]);
        }
        out += " ) ";
    }
    out += ')';
    out += k_line_end;
}

} // namespace

// The object's kind selects both the keyword and the property table, so the two always agree.
std::string write_object(const Definition& definition, const Object& object) {
    std::string out(object_keyword(object.kind()));
    out += '(';
    write_attributes(out, object_properties(object.kind()), object, definition);
    out += ')';
    return out;
}

std::string write_syntax(const Definition& definition) {
    const DataWindowPart& part = definition.part();
    std::string out;
    // The release is optional; when present it stands on a line of its own before the datawindow
    // statement and ends with a semicolon.
    if (part.release) {
        out += "release " + std::to_string(*part.release) + ';';
        out += k_line_end;
    }
    out += "datawindow(";
    write_attributes(out, datawindow_properties(), definition, definition);
    out += ')';
    out += k_line_end;
    // A band is written even when all its properties are at their defaults; the statement is then
    // just the keyword with empty parentheses.
    auto band = [&](std::string_view keyword, const Band& value) {
        out += keyword;
        out += '(';
        write_attributes(out, band_properties(), value, definition);
        out += ')';
        out += k_line_end;
    };
    band("header", part.header);
    band("summary", part.summary);
    band("footer", part.footer);
    band("detail", part.detail);
    write_table(out, definition);
    for (std::size_t i = 0; i < definition.groups().size(); ++i)
        write_group(out, definition, i);
    for (const auto& object : definition.objects()) {
        out += write_object(definition, *object);
        out += k_line_end;
    }
    return out;
}

} // namespace rt::dw
