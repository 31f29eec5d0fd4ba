#pragma once
// The definition model of a DataWindow object: presentation settings, bands and group levels,
// the table section (columns, SELECT, retrieval arguments, update settings, sort and filter) and
// the visual objects placed in the bands. The syntax parser builds it, the writer prints it back,
// Describe and Modify read and change it by property name (properties.h).

#include "runtime/dw/expression_text.h"
#include "runtime/dw/objects.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt::dw {

enum class PresentationStyle {
    Form = 0,  // freeform, tabular and group reports: objects placed freely in their bands
    Grid = 1,  // one detail row per line, columns in cells under their header texts
    Graph = 3, // a graph object over the rows
};

enum class ColumnTypeKind { Char, Decimal, Number, Long, ULong, Real, Int, Date, DateTime, Time, Timestamp };

struct ColumnType {
    ColumnTypeKind kind = ColumnTypeKind::Char;
    int size = 0; // length in bytes of char(n), decimal places of decimal(n)

    // Lower case, as Describe answers: "char(20)", "decimal(2)", "long", "datetime", ...
    std::string text() const;
    static bool parse(std::string_view text, ColumnType& out);
    friend bool operator==(const ColumnType&, const ColumnType&) = default;
};

struct CodeTableEntry {
    std::string display; // the text shown
    std::string data;    // the value stored
    friend bool operator==(const CodeTableEntry&, const CodeTableEntry&) = default;
};

// A code table as text: "display<TAB>data/display<TAB>data/".
std::string code_table_text(const std::vector<CodeTableEntry>& entries);
std::vector<CodeTableEntry> parse_code_table(std::string_view text);

struct TableColumn {
    ColumnType type;
    std::string name;
    std::optional<std::string> db_name; // "table.column" in the database
    bool key = false;
    bool update = false;
    bool update_where_clause = false;
    bool identity = false;               // the database assigns it; never written
    std::optional<std::string> initial;  // initial value of an inserted row, as text
    std::vector<CodeTableEntry> values;  // code table
    std::optional<std::string> validation;         // validation rule (expression text)
    std::optional<std::string> validation_message; // message shown when the rule fails
    friend bool operator==(const TableColumn&, const TableColumn&) = default;
};

enum class ArgumentType { String, Number, Date, DateTime, Time };
std::string_view argument_type_text(ArgumentType type);
bool parse_argument_type(std::string_view text, ArgumentType& out);

struct RetrievalArgument {
    std::string name;
    ArgumentType type = ArgumentType::String;
    friend bool operator==(const RetrievalArgument&, const RetrievalArgument&) = default;
};

// Which columns the WHERE clause of a generated UPDATE or DELETE compares.
enum class WhereClause { Key = 0, KeyAndUpdatable = 1, KeyAndModified = 2 };

struct Table {
    std::vector<TableColumn> columns;          // column number n is columns[n - 1]
    std::optional<std::string> select;         // the retrieve SELECT as SQL; none: external data
    std::vector<RetrievalArgument> arguments;  // in retrieval order
    std::optional<std::string> update_table;
    WhereClause update_where = WhereClause::Key;
    bool update_key_in_place = false;
    std::optional<std::string> sort;   // sort criteria, "col A, col2 D"
    std::optional<std::string> filter; // filter expression

    bool is_external() const { return !select.has_value(); }
    friend bool operator==(const Table&, const Table&) = default;
};

struct Band {
    int height = 0;
    ExpressionText color{"536870912"};
    friend bool operator==(const Band&, const Band&) = default;
};

struct Group {
    std::vector<std::string> by; // the columns (or expressions) whose change starts a new group
    Band header;
    Band trailer;
    bool new_page = false;
    bool reset_page_count = false;
    friend bool operator==(const Group&, const Group&) = default;
};

struct Settings {
    int units = 0; // 0 layout units, 1 pixels, 2 1/1000 inch, 3 1/1000 cm
    ExpressionText color{"16777215"};
    PresentationStyle style = PresentationStyle::Form;
    bool read_only = false;
    std::string print_document_name;
    int print_orientation = 0; // 0 printer default, 1 landscape, 2 portrait
    int print_margin_left = 110;
    int print_margin_right = 110;
    int print_margin_top = 96;
    int print_margin_bottom = 96;
    int print_paper_size = 0;
    bool selected_mouse = true;   // the engine's own drag selection of rows
    int grid_lines = 0;           // grid style: 0 lines shown and printed, 1 none, 2 shown only, 3 printed only
    bool grid_column_move = true; // grid style: the user may drag columns
    int row_resize = 1;           // grid style: 1 the user may change row heights
    friend bool operator==(const Settings&, const Settings&) = default;
};

// Everything of a definition except the visual objects.
struct DataWindowPart {
    std::optional<int> release;
    Settings settings;
    Band header;
    Band detail;
    Band summary;
    Band footer;
    std::vector<Group> groups; // level n is groups[n - 1]
    Table table;
    friend bool operator==(const DataWindowPart&, const DataWindowPart&) = default;
};

struct DefinitionChange {
    enum class Kind { PropertyChanged, ObjectCreated, ObjectDestroyed };
    Kind kind = Kind::PropertyChanged;
    std::string object;   // "datawindow" or the object's name as defined
    std::string property; // lower-case path below the object ("x", "table.select", "detail.color"); empty for create/destroy
};

// Told after a Modify (or a property write) has changed the definition, once per change, in order.
class DefinitionListener {
public:
    virtual ~DefinitionListener() = default;
    virtual void definition_changed(const DefinitionChange& change) = 0;
};

class Definition {
public:
    Definition() = default;
    // Copies and moves take the model only; listeners stay with the object they subscribed to.
    Definition(const Definition& other);
    Definition(Definition&& other) noexcept;
    Definition& operator=(const Definition& other);
    Definition& operator=(Definition&& other) noexcept;

    DataWindowPart& part() { return m_part; }
    const DataWindowPart& part() const { return m_part; }
    Settings& settings() { return m_part.settings; }
    const Settings& settings() const { return m_part.settings; }
    Table& table() { return m_part.table; }
    const Table& table() const { return m_part.table; }
    std::vector<Group>& groups() { return m_part.groups; }
    const std::vector<Group>& groups() const { return m_part.groups; }
    // The band an object reference names; nullptr for foreground, background and missing levels.
    Band* band(const BandRef& ref);
    const Band* band(const BandRef& ref) const;

    // Visual objects in definition order (drawing order).
    const std::vector<std::unique_ptr<Object>>& objects() const { return m_objects; }
    Object* find_object(std::string_view name);
    const Object* find_object(std::string_view name) const;
    // Index in objects(), or -1.
    int object_index(std::string_view name) const;
    // Inserts at `index` (the end when out of range); the caller has checked the name is free.
    Object& insert_object(std::unique_ptr<Object> object, std::size_t index = static_cast<std::size_t>(-1));
    std::unique_ptr<Object> remove_object(std::size_t index);

    // Columns of the table, numbered from 1.
    int column_count() const { return static_cast<int>(m_part.table.columns.size()); }
    TableColumn* column(int id);
    const TableColumn* column(int id) const;
    // The number of the column of that name, 0 when there is none.
    int column_id(std::string_view name) const;
    // The column object showing column `id`, or nullptr.
    const ColumnObject* column_object(int id) const;
    ColumnObject* column_object(int id);

    void add_listener(DefinitionListener* listener);
    void remove_listener(DefinitionListener* listener);
    void notify(const DefinitionChange& change) const;

    bool operator==(const Definition& other) const;

private:
    DataWindowPart m_part;
    std::vector<std::unique_ptr<Object>> m_objects;
    std::vector<DefinitionListener*> m_listeners;
};

} // namespace rt::dw
