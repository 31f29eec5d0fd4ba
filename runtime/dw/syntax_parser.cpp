// Builds the definition model from the syntax tree: each statement's attributes go through the
// property table of what it defines, so the parser accepts exactly what the writer writes and
// Describe and Modify know. The table section, group columns and retrieval arguments, which are
// lists, are read here.

#include "runtime/dw/syntax_parser.h"

#include "runtime/dw/names.h"
#include "runtime/dw/properties.h"

namespace rt::dw {

namespace {

// Turns syntax nodes into parts of a Definition. The bool methods answer false, and build_object
// null, once an error has been recorded through fail(). What was applied before the error stays in
// the definition, so the caller has to throw that definition away.
class Builder {
public:
    explicit Builder(std::string_view text) : m_text(text) {}

    // Answers false so that callers can write `return fail(...)`. Only the first error is kept; a
    // later one never hides the cause.
    bool fail(std::size_t offset, std::string message) {
        if (!m_error.is_set()) {
            SourcePosition position = source_position(m_text, offset);
            m_error = SyntaxError{offset, position.line, position.column, std::move(message)};
        }
        return false;
    }
    const SyntaxError& error() const { return m_error; }

    // Sets one attribute on `owner` through its property table. The setter also gets the whole
    // definition, for properties that need more than their owner, and answers an error text that
    // is empty on success. The attribute must have a child, its value. `where` only names the
    // place in the message.
    template <class Owner>
    bool apply(const PropertyTable<Owner>& table, Owner& owner, const SyntaxNode& attribute, Definition& definition,
               std::string_view where) {
        std::string name = lower_name(attribute.text);
        const Property<Owner>* property = find_property(table, name, InSyntax);
        // A property that exists but has no setter is treated like an unknown one.
        if (!property || !property->set)
            return fail(attribute.offset, "unknown attribute '" + attribute.text + "' in " + std::string(where));
        const SyntaxNode& value = attribute.children.front();
        if (!value.is_scalar())
            return fail(value.offset, "attribute '" + attribute.text + "' takes a single value");
        std::string error = property->set(owner, value.text, definition);
        // The error points at the value, not at the attribute's name, since the name was accepted.
        if (!error.empty())
            return fail(value.offset, attribute.text + ": " + error);
        return true;
    }

    // Attributes are applied in the order written and the first failure stops the loop. The
    // statement's own keyword names the place in an error message.
    template <class Owner>
    bool apply_all(const PropertyTable<Owner>& table, Owner& owner, const SyntaxNode& statement, Definition& definition) {
        for (const auto& attribute : statement.children) {
            if (!apply(table, owner, attribute, definition, statement.text))
                return false;
        }
        return true;
    }

    // The number is the statement's first child. 0 to 1000 is accepted, so the cast to int cannot
    // lose anything.
    bool build_release(const SyntaxNode& statement, Definition& definition) {
        long long number = 0;
        const SyntaxNode& value = statement.children.front();
        if (!parse_integer(value.text, number) || number < 0 || number > 1000)
            return fail(value.offset, "the release must be a whole number");
        definition.part().release = static_cast<int>(number);
        return true;
    }

    // `column` and `arguments` take lists, which apply() would refuse as not being a single value,
    // so they are picked out before the property table is asked. Columns may repeat and add up.
    bool build_table(const SyntaxNode& statement, Definition& definition) {
        Table& table = definition.table();
        for (const auto& attribute : statement.children) {
            std::string name = lower_name(attribute.text);
            const SyntaxNode& value = attribute.children.front();
            if (name == "column") {
                if (!build_table_column(attribute, value, definition))
                    return false;
            } else if (name == "arguments") {
                if (!build_arguments(value, table))
                    return false;
            } else if (!apply(table_properties(), table, attribute, definition, "table")) {
                return false;
            }
        }
        return true;
    }

    // The column is built apart and added only after every check, at the end of the table. Its
    // place there is its number: with cp and je written in that order, cp is 1 and je is 2, the
    // numbers that column objects give as id=.
    bool build_table_column(const SyntaxNode& attribute, const SyntaxNode& value, Definition& definition) {
        if (value.kind != SyntaxNode::Kind::List)
            return fail(value.offset, "column=(...) expects a list of attributes");
        TableColumn column;
        // Notes that a type attribute was written, since the column itself is not asked whether
        // its type was ever set.
        bool typed = false;
        for (const auto& item : value.children) {
            if (item.kind != SyntaxNode::Kind::Attribute)
                return fail(item.offset, "column=(...) expects attributes");
            if (!apply(table_column_properties(), column, item, definition, "column"))
                return false;
            typed = typed || lower_name(item.text) == "type";
        }
        if (!typed)
            return fail(attribute.offset, "column has no type");
        if (column.name.empty())
            return fail(attribute.offset, "column has no name");
        // The new column is not in the table yet, so any number other than 0 belongs to an earlier
        // column of that name.
        if (definition.column_id(column.name) != 0)
            return fail(attribute.offset, "column '" + column.name + "' is defined twice");
        definition.table().columns.push_back(std::move(column));
        return true;
    }

    // Expects a list of two-element lists: in ((\"as_cp\", string)) the outer list has one item,
    // whose first child is the name and whose second is the type.
    bool build_arguments(const SyntaxNode& value, Table& table) {
        if (value.kind != SyntaxNode::Kind::List)
            return fail(value.offset, "arguments=(...) expects a list");
        // A second arguments attribute replaces the list of the first instead of adding to it.
        table.arguments.clear();
        for (const auto& item : value.children) {
            if (item.kind != SyntaxNode::Kind::List || item.children.size() != 2 || !item.children[0].is_scalar() ||
                !item.children[1].is_scalar())
                return fail(item.offset, "a retrieval argument is written (\"name\", type)");
            RetrievalArgument argument;
            argument.name = item.children[0].text;
            if (!is_valid_name(argument.name))
                return fail(item.children[0].offset, "'" + argument.name + "' is not a valid argument name");
            if (!parse_argument_type(item.children[1].text, argument.type))
                return fail(item.children[1].offset, "unknown argument type '" + item.children[1].text + "'");
            table.arguments.push_back(std::move(argument));
        }
        return true;
    }

    // The group joins the definition only when all its attributes have been read, so while they
    // are read groups().size() still counts just the groups before it.
    bool build_group(const SyntaxNode& statement, Definition& definition) {
        Group group;
        bool has_level = false;
        for (const auto& attribute : statement.children) {
            std::string name = lower_name(attribute.text);
            const SyntaxNode& value = attribute.children.front();
            if (name == "level") {
                long long level = 0;
                // With one group already read, only level=2 passes; level=1 and level=3 both fail.
                // The groups therefore have to be written in level order, and a group's index is
                // its level minus 1.
                if (!value.is_scalar() || !parse_integer(value.text, level) ||
                    level != static_cast<long long>(definition.groups().size()) + 1)
                    return fail(value.offset, "group levels must follow each other from 1");
                has_level = true;
            } else if (name == "by") {
                if (value.kind != SyntaxNode::Kind::List)
                    return fail(value.offset, "by=(...) expects a list of columns");
                group.by.clear();
                for (const auto& item : value.children) {
                    if (!item.is_scalar())
                        return fail(item.offset, "by=(...) expects column names");
                    // Names are kept as written and not looked up, as the table statement may come
                    // later in the text.
                    group.by.push_back(item.text);
                }
            } else if (!apply(group_properties(), group, attribute, definition, "group")) {
                return false;
            }
        }
        if (!has_level)
            return fail(statement.offset, "group has no level");
        definition.groups().push_back(std::move(group));
        return true;
    }

    // Answers the finished object, or null with the error recorded. It does not insert the object:
    // that is up to the caller. The attributes go first because the checks after them need the id
    // and name they set.
    std::unique_ptr<Object> build_object(const SyntaxNode& statement, ObjectKind kind, const Definition& definition) {
        auto object = make_object(kind);
        // Setters take a mutable definition for the properties that live in the table; object
        // attributes in a syntax line never reach those, so the definition is not changed.
        auto& mutable_definition = const_cast<Definition&>(definition);
        if (!apply_all(object_properties(kind), *object, statement, mutable_definition))
            return nullptr;
        // Only a column object is tied to the table. The cast relies on make_object having created
        // a ColumnObject for this kind.
        if (kind == ObjectKind::Column) {
            auto& column = static_cast<ColumnObject&>(*object);
            const TableColumn* table_column = definition.column(column.id);
            if (!table_column) {
                fail(statement.offset, "column object without the number of its column (id=)");
                return nullptr;
            }
            // A column object may leave out its name and takes that of its table column. A name
            // that is written has to match: id=1 name=je fails when column 1 is cp.
            if (column.name.empty())
                column.name = table_column->name;
            else if (!same_name(column.name, table_column->name)) {
                fail(statement.offset, "column object '" + column.name + "' shows column '" + table_column->name + "'");
                return nullptr;
            }
            // Each table column can have one column object at most.
            if (definition.column_object(column.id)) {
                fail(statement.offset, "column '" + column.name + "' is shown twice");
                return nullptr;
            }
        }
        // Has to follow the column branch, which may just have filled in the name.
        if (object->name.empty()) {
            fail(statement.offset, std::string(object_keyword(kind)) + " has no name");
            return nullptr;
        }
        // Finds only objects already inserted, so of two objects with one name in a text the
        // second is reported.
        if (definition.find_object(object->name)) {
            fail(statement.offset, "an object named '" + object->name + "' already exists");
            return nullptr;
        }
        return object;
    }

private:
    std::string_view m_text;
    SyntaxError m_error;
};

// Unknown has to stay last: parse_syntax sizes its `seen` array by it.
enum class Section { Release, DataWindow, Header, Detail, Summary, Footer, Table, Group, Object, Unknown };

// `kind` is to be used only when the answer is Object. The fixed sections are compared first, so
// an object keyword equal to one of them would never be reached.
Section section_of(std::string_view keyword, ObjectKind& kind) {
    std::string lower = lower_name(keyword);
    if (lower == "release") return Section::Release;
    if (lower == "datawindow") return Section::DataWindow;
    if (lower == "header") return Section::Header;
    if (lower == "detail") return Section::Detail;
    if (lower == "summary") return Section::Summary;
    if (lower == "footer") return Section::Footer;
    if (lower == "table") return Section::Table;
    if (lower == "group") return Section::Group;
    if (parse_object_keyword(lower, kind)) return Section::Object;
    return Section::Unknown;
}

} // namespace

// Reads the whole text into statement trees first, then builds in two passes: sections and groups,
// then objects. Either the definition or the error is set in the result, and a text that fails
// anywhere gives no definition at all.
ParseResult parse_syntax(std::string_view text) {
    ParseResult result;
    SyntaxLexer lexer(text);
    SyntaxReader reader(lexer);
    std::vector<SyntaxNode> statements;
    while (lexer.peek().kind != TokenKind::End) {
        SyntaxNode statement;
        if (!reader.read_statement(statement)) {
            result.error = reader.error();
            return result;
        }
        statements.push_back(std::move(statement));
    }

    Builder builder(text);
    Definition definition;
    bool seen[static_cast<int>(Section::Unknown) + 1] = {};
    // Groups may repeat. Object statements never come here from the loop below; the test for them
    // keeps the rule complete if they ever do.
    auto once = [&](Section section, const SyntaxNode& statement) {
        if (seen[static_cast<int>(section)] && section != Section::Group && section != Section::Object)
            return builder.fail(statement.offset, "'" + statement.text + "' appears twice");
        seen[static_cast<int>(section)] = true;
        return true;
    };
    bool ok = true;
    for (const auto& statement : statements) {
        ObjectKind kind;
        Section section = section_of(statement.text, kind);
        if (section != Section::Object && !once(section, statement)) {
            ok = false;
            break;
        }
        switch (section) {
        case Section::Release: ok = builder.build_release(statement, definition); break;
        case Section::DataWindow: ok = builder.apply_all(datawindow_properties(), definition, statement, definition); break;
        case Section::Header: ok = builder.apply_all(band_properties(), definition.part().header, statement, definition); break;
        case Section::Detail: ok = builder.apply_all(band_properties(), definition.part().detail, statement, definition); break;
        case Section::Summary: ok = builder.apply_all(band_properties(), definition.part().summary, statement, definition); break;
        case Section::Footer: ok = builder.apply_all(band_properties(), definition.part().footer, statement, definition); break;
        case Section::Table: ok = builder.build_table(statement, definition); break;
        case Section::Group: ok = builder.build_group(statement, definition); break;
        // Left for the second pass; `ok` stays true. Objects may therefore stand before the table
        // or the groups in the text.
        case Section::Object: break;
        case Section::Unknown: ok = builder.fail(statement.offset, "unknown statement '" + statement.text + "'"); break;
        }
        if (!ok)
            break;
    }
    // Objects come second: their bands and column numbers refer to the groups and the table.
    for (std::size_t i = 0; ok && i < statements.size(); ++i) {
        ObjectKind kind;
        // The first pass has already refused unknown statements, so what is skipped here has been
        // built.
        if (section_of(statements[i].text, kind) != Section::Object)
            continue;
        auto object = builder.build_object(statements[i], kind, definition);
        if (!object) {
            ok = false;
            break;
        }
        // Inserted at once, not after the loop, because build_object looks among the inserted
        // objects for a repeated name or column.
        definition.insert_object(std::move(object));
    }
    // The partly filled definition is dropped here and only the error goes out.
    if (!ok) {
        result.error = builder.error();
        return result;
    }
    result.definition = std::move(definition);
    return result;
}

// Reads a single object statement that starts at `offset` in a longer text and checks it against
// an existing definition, whose table columns and objects decide whether id and name are accepted.
// The object is handed back without being inserted.
ObjectParseResult parse_object_statement(std::string_view text, std::size_t offset, const Definition& definition) {
    ObjectParseResult result;
    SyntaxLexer lexer(text, offset);
    SyntaxReader reader(lexer);
    SyntaxNode statement;
    if (!reader.read_statement(statement)) {
        result.error = reader.error();
        return result;
    }
    // Set before the object is built, so the end of the statement is known even when the object is
    // then refused. It stays unset when the statement cannot be read.
    result.end = lexer.offset();
    // Gets the whole text and not the part from `offset`, because node offsets count from its
    // start and fail() turns them into line and column.
    Builder builder(text);
    ObjectKind kind;
    if (section_of(statement.text, kind) != Section::Object) {
        builder.fail(statement.offset, "'" + statement.text + "' is not an object that can be created");
        result.error = builder.error();
        return result;
    }
    result.object = builder.build_object(statement, kind, definition);
    if (!result.object)
        result.error = builder.error();
    return result;
}

} // namespace rt::dw
