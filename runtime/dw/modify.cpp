// Modify: reads each command, applies it at once and keeps what it changed in a journal, so a
// later failing command can put everything back (objects keep their addresses). Notifications
// go out only after the whole text has been applied.

#include "runtime/dw/modify.h"

#include "runtime/dw/names.h"
#include "runtime/dw/property_path.h"
#include "runtime/dw/syntax_lexer.h"
#include "runtime/dw/syntax_parser.h"

#include <memory>
#include <optional>
#include <vector>

namespace rt::dw {

namespace {

// An undo log for one command text. Entries are added in the order of the changes and undone
// newest first, so each one meets the definition in the state its change left behind.
class Journal {
public:
    explicit Journal(Definition& definition) : m_definition(definition) {}

    // Call before a property of `ref` changes.
    void before_change(const PropertyRef& ref) {
        // Copied once, before the first change to the part; later changes must not overwrite this
        // copy, or rolling back would stop halfway.
        if (ref.in_part && !m_part)
            m_part = m_definition.part();
        // Each change saves its own clone, even of the same object. After "cp.x=1 cp.y=2" the
        // clone taken before cp.x is restored last and brings both old values back.
        if (ref.owner)
            m_entries.push_back(Entry{Entry::Kind::Changed, ref.owner, ref.owner->clone(), 0});
    }
    void created(Object* object) { m_entries.push_back(Entry{Entry::Kind::Created, object, nullptr, 0}); }
    // Takes ownership, so the object outlives its removal. Earlier entries may still point at it,
    // and rolling back returns this very object rather than a copy.
    void destroyed(std::unique_ptr<Object> object, std::size_t index) {
        m_entries.push_back(Entry{Entry::Kind::Destroyed, nullptr, std::move(object), index});
    }

    void roll_back() {
        for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
            switch (it->kind) {
            // Assigns into the existing object instead of replacing it, which keeps its address.
            case Entry::Kind::Changed: it->object->assign(*it->saved); break;
            case Entry::Kind::Created: {
                // Looked up by address because the object's index is not recorded. If the same
                // text also destroyed the object, the later Destroyed entry has already put it
                // back.
                const auto& objects = m_definition.objects();
                for (std::size_t i = 0; i < objects.size(); ++i) {
                    if (objects[i].get() == it->object) {
                        m_definition.remove_object(i);
                        break;
                    }
                }
                break;
            }
            // The index is valid again here, since everything done after the removal has been
            // undone.
            case Entry::Kind::Destroyed: m_definition.insert_object(std::move(it->saved), it->index); break;
            }
        }
        if (m_part)
            m_definition.part() = std::move(*m_part);
        m_entries.clear();
        m_part.reset();
    }

private:
    struct Entry {
        enum class Kind { Changed, Created, Destroyed };
        Kind kind;
        Object* object;                // Changed, Created
        std::unique_ptr<Object> saved; // Changed: the object before; Destroyed: the object itself
        std::size_t index;             // Destroyed: where it stood
    };

    Definition& m_definition;
    std::optional<DataWindowPart> m_part;
    std::vector<Entry> m_entries;
};

// Runs one command text once. command() reads one command and applies it through create, destroy
// or assign, which fill the journal for undoing and m_changes for the listeners.
class Modifier {
public:
    Modifier(Definition& definition, std::string_view text)
        : m_definition(definition), m_text(text), m_lexer(text), m_journal(definition) {}

    std::string run() {
        while (m_lexer.peek().kind != TokenKind::End) {
            if (!command()) {
                m_journal.roll_back();
                SourcePosition position = source_position(m_text, m_error_offset);
                return "line " + std::to_string(position.line) + ", column " + std::to_string(position.column) +
                       ": " + m_error;
            }
        }
        // Reached when no command failed, so listeners never hear of a change that is later rolled
        // back.
        for (const auto& change : m_changes)
            m_definition.notify(change);
        return "";
    }

private:
    // Always answers false, so a handler can record the error and leave in one statement.
    bool fail(std::size_t offset, std::string message) {
        m_error_offset = offset;
        m_error = std::move(message);
        return false;
    }

    bool command() {
        Token word = m_lexer.next();
        if (word.kind == TokenKind::Error)
            return fail(word.offset, word.text);
        if (word.kind != TokenKind::Word)
            return fail(word.offset, "expected create, destroy or a property assignment");
        std::string keyword = lower_name(word.text);
        // create and destroy count as keywords when another word follows. Otherwise, as in
        // "create=1", the word is taken as a property path and goes to assign.
        if (keyword == "create" && m_lexer.peek().kind == TokenKind::Word)
            return create();
        if (keyword == "destroy" && m_lexer.peek().kind == TokenKind::Word)
            return destroy();
        return assign(word);
    }

    bool create() {
        // The object statement has a parser of its own that works on the raw text. It is given the
        // start offset, and the lexer then jumps to the end it reports.
        std::size_t start = m_lexer.skip_blanks();
        ObjectParseResult result = parse_object_statement(m_text, start, m_definition);
        if (!result.object)
            return fail(result.error.offset, result.error.message);
        m_lexer.seek(result.end);
        // Copied now, because the object is moved into the definition on the next line.
        std::string name = result.object->name;
        Object& object = m_definition.insert_object(std::move(result.object));
        m_journal.created(&object);
        m_changes.push_back(DefinitionChange{DefinitionChange::Kind::ObjectCreated, name, ""});
        return true;
    }

    bool destroy() {
        Token name = m_lexer.next();
        int index = m_definition.object_index(name.text);
        if (index < 0)
            return fail(name.offset, "no object named '" + name.text + "'");
        auto object = m_definition.remove_object(static_cast<std::size_t>(index));
        // Reads the name before the following line moves the object into the journal.
        m_changes.push_back(DefinitionChange{DefinitionChange::Kind::ObjectDestroyed, object->name, ""});
        m_journal.destroyed(std::move(object), static_cast<std::size_t>(index));
        return true;
    }

    bool assign(const Token& path) {
        Token equals = m_lexer.next();
        if (equals.kind != TokenKind::Equals)
            return fail(equals.offset, "expected '=' after '" + path.text + "'");
        Token value;
        // The first character after '=' picks the reading: a quote gives a quoted token, anything
        // else a bare value. An empty bare value is an error, while an empty quoted one goes on to
        // the property.
        std::size_t at = m_lexer.offset();
        if (at < m_text.size() && (m_text[at] == '\'' || m_text[at] == '"')) {
            value = m_lexer.next();
            if (value.kind == TokenKind::Error)
                return fail(value.offset, value.text);
        } else {
            value = m_lexer.next_bare_value();
            if (value.text.empty())
                return fail(at, "missing value after '" + path.text + "='");
        }
        // Resolved after the value has been read, so "nosuch.x=" is reported as a missing value
        // and not as an unknown property.
        auto ref = resolve_property(m_definition, path.text);
        if (!ref)
            return fail(path.offset, "unknown property '" + path.text + "'");
        if (ref->read_only)
            return fail(path.offset, "property '" + path.text + "' cannot be changed");
        // Must come before set, since the journal clones the owner as it stands now.
        m_journal.before_change(*ref);
        std::string error = ref->set(value.text);
        if (!error.empty())
            return fail(value.offset, path.text + ": " + error);
        m_changes.push_back(DefinitionChange{DefinitionChange::Kind::PropertyChanged, ref->object, ref->property});
        return true;
    }

    Definition& m_definition;
    std::string_view m_text;
    SyntaxLexer m_lexer;
    Journal m_journal;
    std::vector<DefinitionChange> m_changes;
    std::string m_error;
    std::size_t m_error_offset = 0;
};

} // namespace

std::string modify(Definition& definition, std::string_view commands) {
    // The journal lives as long as this temporary, so destroyed objects are freed when the call
    // ends, after the listeners have been told.
    return Modifier(definition, commands).run();
}

// Needs no lexer, since the value is not command text; for the same reason its errors carry no
// "line ..., column ..." in front.
std::string set_property(Definition& definition, std::string_view path, std::string_view value) {
    auto ref = resolve_property(definition, path);
    if (!ref)
        return "unknown property '" + std::string(path) + "'";
    if (ref->read_only)
        return "property '" + std::string(path) + "' cannot be changed";
    std::string error = ref->set(value);
    if (error.empty())
        definition.notify(DefinitionChange{DefinitionChange::Kind::PropertyChanged, ref->object, ref->property});
    return error;
}

} // namespace rt::dw
