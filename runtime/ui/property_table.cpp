// Property tables: registration and case-blind lookup along the chain of base kinds.

#include "runtime/ui/property_table.h"

#include "runtime/core/text.h"

#include <cassert>

namespace rt {

// Stores properties under lower-case names and finds them along a chain of tables. add appends to
// this table's own vector, find walks the m_base links, and all flattens the chain by recursion.
// Both lookups hand out pointers into the vectors, so registration must be finished before they
// are used: a later add can move the entries.
PropertyTable& PropertyTable::add(std::string_view name, ValueType type,
                                  std::function<Value(const Object&)> get,
                                  std::function<bool(Object&, const Value&)> set) {
    assert(get && "a property can be read");
    m_properties.push_back(Property{lower(name), type, std::move(get), std::move(set)});
    return *this;
}

const Property* PropertyTable::find(std::string_view name) const {
    const std::string key = lower(name);
    // Own entries are searched first, so a name registered again hides the base's.
    for (const PropertyTable* t = this; t != nullptr; t = t->m_base) {
        for (const Property& p : t->m_properties) {
            if (p.name == key)
                return &p;
        }
    }
    return nullptr;
}

std::vector<const Property*> PropertyTable::all() const {
    std::vector<const Property*> result;
    if (m_base != nullptr) {
        // A property this kind registers again replaces the base's in place.
        for (const Property* p : m_base->all()) {
            // With base names a, b and own names b, c the result is a, own b, c.
            const Property* own = nullptr;
            for (const Property& q : m_properties) {
                if (q.name == p->name)
                    own = &q;
            }
            result.push_back(own != nullptr ? own : p);
        }
    }
    for (const Property& p : m_properties) {
        bool listed = false;
        // Compares addresses, so an own entry already standing in a base's place is not appended
        // again.
        for (const Property* q : result)
            listed = listed || q == &p;
        if (!listed)
            result.push_back(&p);
    }
    return result;
}

} // namespace rt
