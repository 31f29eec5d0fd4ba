// The definition model: column types, code tables, retrieval argument types, and the Definition
// container with its objects, columns and listeners.

#include "runtime/dw/definition.h"

#include "runtime/dw/names.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <utility>

namespace rt::dw {

namespace {

// Turns column types, argument types and code tables into text and back, and holds a definition's
// parts together with the objects placed on it. Definition owns its objects through m_objects, in
// order, while the table columns sit in m_part and are addressed by an id that is their position
// plus one. Names are matched through lower_name on both sides. None of the methods that change
// the model calls notify, so whoever makes a change must do it for the listeners to hear of it.
constexpr std::array<std::pair<ColumnTypeKind, std::string_view>, 11> k_column_types{{
    {ColumnTypeKind::Char, "char"},
    {ColumnTypeKind::Decimal, "decimal"},
    {ColumnTypeKind::Number, "number"},
    {ColumnTypeKind::Long, "long"},
    {ColumnTypeKind::ULong, "ulong"},
    {ColumnTypeKind::Real, "real"},
    {ColumnTypeKind::Int, "int"},
    {ColumnTypeKind::Date, "date"},
    {ColumnTypeKind::DateTime, "datetime"},
    {ColumnTypeKind::Time, "time"},
    {ColumnTypeKind::Timestamp, "timestamp"},
}};

// argument_type_text indexes this table by the enum value, so the entries must stay in the order
// of ArgumentType.
constexpr std::array<std::pair<ArgumentType, std::string_view>, 5> k_argument_types{{
    {ArgumentType::String, "string"},
    {ArgumentType::Number, "number"},
    {ArgumentType::Date, "date"},
    {ArgumentType::DateTime, "datetime"},
    {ArgumentType::Time, "time"},
}};

// Only these kinds carry a size in parentheses; the others are refused if one is given.
bool has_size(ColumnTypeKind kind) { return kind == ColumnTypeKind::Char || kind == ColumnTypeKind::Decimal; }

} // namespace

std::string ColumnType::text() const {
    // Indexes by the enum value, so k_column_types must list the kinds in the order of
    // ColumnTypeKind; a new kind needs its entry at the matching place.
    std::string name(k_column_types[static_cast<std::size_t>(kind)].second);
    if (has_size(kind))
        name += "(" + std::to_string(size) + ")";
    return name;
}

// Writes out only on success. "Char(20)" is lowered, then split into base "char" and size text
// "20", which gives kind Char with size 20.
bool ColumnType::parse(std::string_view text, ColumnType& out) {
    std::string lower = lower_name(text);
    std::string_view view = lower;
    std::string_view base = view;
    std::string_view size_text;
    if (auto open = view.find('('); open != std::string_view::npos) {
        // The closing parenthesis must be the last character: "char(20" and "char(20)x" both fail.
        if (view.back() != ')')
            return false;
        base = view.substr(0, open);
        size_text = view.substr(open + 1, view.size() - open - 2);
    }
    for (const auto& [kind, name] : k_column_types) {
        if (name != base)
            continue;
        ColumnType result{kind, 0};
        if (has_size(kind)) {
            long long size = 0;
            if (!parse_integer(size_text, size) || size < 0 || size > 32767)
                return false;
            result.size = static_cast<int>(size);
        } else if (!size_text.empty() || base.size() != view.size()) {
            // Comparing the lengths catches "long()", whose size text is empty although
            // parentheses were written.
            return false;
        }
        out = result;
        return true;
    }
    return false;
}

// Each entry ends with '/', the last one too. For parse_code_table to give the same entries back,
// a display text must hold no tab and a data value no '/'.
std::string code_table_text(const std::vector<CodeTableEntry>& entries) {
    std::string text;
    for (const auto& entry : entries)
        text += entry.display + '\t' + entry.data + '/';
    return text;
}

std::vector<CodeTableEntry> parse_code_table(std::string_view text) {
    // Entries end with '/'; the last may lack it. An entry without a tab stores its display text.
    std::vector<CodeTableEntry> entries;
    while (!text.empty()) {
        // The tab is sought in the whole rest, so a '/' before it belongs to the display text:
        // "A/B\t1/" is one entry, A/B with data 1.
        auto tab = text.find('\t');
        CodeTableEntry entry;
        std::size_t end;
        if (tab == std::string_view::npos) {
            // No tab is left, so each piece is both display and data: "A/B/" gives the entries A
            // and B.
            end = text.find('/');
            entry.display = std::string(text.substr(0, end));
            entry.data = entry.display;
        } else {
            end = text.find('/', tab);
            entry.display = std::string(text.substr(0, tab));
            // In "Yes\t1/No\t2" the first tab is at 3 and the '/' at 5, so one character is taken.
            // For the last entry end is npos, which takes all that remains.
            entry.data = std::string(text.substr(tab + 1, end == std::string_view::npos ? end : end - tab - 1));
        }
        entries.push_back(std::move(entry));
        // Needed to end the loop: npos + 1 wraps to 0, and removing nothing would parse the same
        // entry forever.
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return entries;
}

std::string_view argument_type_text(ArgumentType type) {
    return k_argument_types[static_cast<std::size_t>(type)].second;
}

bool parse_argument_type(std::string_view text, ArgumentType& out) {
    std::string lower = lower_name(text);
    for (const auto& [type, name] : k_argument_types) {
        if (name == lower) {
            out = type;
            return true;
        }
    }
    return false;
}

// Clones the objects, so the two definitions share none. Listeners are not copied; they stay
// subscribed to the original only.
Definition::Definition(const Definition& other) : m_part(other.m_part) {
    m_objects.reserve(other.m_objects.size());
    for (const auto& object : other.m_objects)
        m_objects.push_back(object->clone());
}

// The listeners stay behind with the source here as well.
Definition::Definition(Definition&& other) noexcept
    : m_part(std::move(other.m_part)), m_objects(std::move(other.m_objects)) {}

// Builds the full copy first, so an exception while cloning leaves this definition as it was. Its
// listeners stay, but pointers to its former objects become invalid.
Definition& Definition::operator=(const Definition& other) {
    if (this != &other) {
        Definition copy(other);
        m_part = std::move(copy.m_part);
        m_objects = std::move(copy.m_objects);
    }
    return *this;
}

Definition& Definition::operator=(Definition&& other) noexcept {
    if (this != &other) {
        m_part = std::move(other.m_part);
        m_objects = std::move(other.m_objects);
    }
    return *this;
}

Band* Definition::band(const BandRef& ref) {
    return const_cast<Band*>(std::as_const(*this).band(ref));
}

// Group levels count from 1: level 2 reads groups[1], while level 0 or one past the last group
// gives null. Foreground and background have no Band and give null too.
const Band* Definition::band(const BandRef& ref) const {
    switch (ref.kind) {
    case BandKind::Header: return &m_part.header;
    case BandKind::Detail: return &m_part.detail;
    case BandKind::Summary: return &m_part.summary;
    case BandKind::Footer: return &m_part.footer;
    case BandKind::GroupHeader:
    case BandKind::GroupTrailer:
        if (ref.level < 1 || ref.level > static_cast<int>(m_part.groups.size()))
            return nullptr;
        return ref.kind == BandKind::GroupHeader ? &m_part.groups[ref.level - 1].header
                                                 : &m_part.groups[ref.level - 1].trailer;
    case BandKind::Foreground:
    case BandKind::Background: return nullptr;
    }
    return nullptr;
}

Object* Definition::find_object(std::string_view name) {
    int index = object_index(name);
    return index < 0 ? nullptr : m_objects[index].get();
}

const Object* Definition::find_object(std::string_view name) const {
    int index = object_index(name);
    return index < 0 ? nullptr : m_objects[index].get();
}

// Returns the first match, or -1. The length test spares most objects the lowering of their names.
int Definition::object_index(std::string_view name) const {
    std::string lower = lower_name(name);
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        if (m_objects[i]->name.size() == lower.size() && lower_name(m_objects[i]->name) == lower)
            return static_cast<int>(i);
    }
    return -1;
}

// An index past the end appends. The object must not be null; the reference stays valid while the
// definition owns the object, since later inserts move only the pointers.
Object& Definition::insert_object(std::unique_ptr<Object> object, std::size_t index) {
    assert(object);
    index = std::min(index, m_objects.size());
    auto it = m_objects.insert(m_objects.begin() + static_cast<std::ptrdiff_t>(index), std::move(object));
    return **it;
}

// Hands ownership to the caller, so ignoring the result destroys the object. The index must be in
// range, and later objects move down by one.
std::unique_ptr<Object> Definition::remove_object(std::size_t index) {
    assert(index < m_objects.size());
    auto object = std::move(m_objects[index]);
    m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(index));
    return object;
}

TableColumn* Definition::column(int id) {
    return const_cast<TableColumn*>(std::as_const(*this).column(id));
}

const TableColumn* Definition::column(int id) const {
    if (id < 1 || id > column_count())
        return nullptr;
    return &m_part.table.columns[id - 1];
}

// Returns 0 for an unknown name, an id that column() answers with null.
int Definition::column_id(std::string_view name) const {
    std::string lower = lower_name(name);
    for (std::size_t i = 0; i < m_part.table.columns.size(); ++i) {
        if (lower_name(m_part.table.columns[i].name) == lower)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

const ColumnObject* Definition::column_object(int id) const {
    for (const auto& object : m_objects) {
        // The kind is tested first because the cast to ColumnObject is valid only for column
        // objects.
        if (object->kind() == ObjectKind::Column && static_cast<const ColumnObject&>(*object).id == id)
            return static_cast<const ColumnObject*>(object.get());
    }
    return nullptr;
}

ColumnObject* Definition::column_object(int id) {
    return const_cast<ColumnObject*>(std::as_const(*this).column_object(id));
}

// Adding a listener twice has no effect, so it is told once per change. The pointer is not owned:
// a listener must remove itself before it is destroyed.
void Definition::add_listener(DefinitionListener* listener) {
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void Definition::remove_listener(DefinitionListener* listener) {
    std::erase(m_listeners, listener);
}

// A listener removed by another during the walk is still called from the copy, so it must live
// until notify returns. One added meanwhile hears only the next change.
void Definition::notify(const DefinitionChange& change) const {
    // A listener may unsubscribe while it is told; walk a copy.
    auto listeners = m_listeners;
    for (auto* listener : listeners)
        listener->definition_changed(change);
}

// Object order counts, listeners do not. Comparing the sizes first keeps the index into the other
// list in range.
bool Definition::operator==(const Definition& other) const {
    if (!(m_part == other.m_part) || m_objects.size() != other.m_objects.size())
        return false;
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        if (!m_objects[i]->equals(*other.m_objects[i]))
            return false;
    }
    return true;
}

} // namespace rt::dw
