#pragma once
// The DataWindow object an event names (the `dwo` argument of clicked, itemchanged, buttonclicked,
// ...): the object of the definition under the pointer or being edited, by its name (name(), as
// dwo.Name reads it), kind and band. A click where no object stands names the DataWindow itself,
// "datawindow". The control makes one for each event it raises; a script that keeps it past the
// event holds a reference that reads as invalid afterwards.

#include "runtime/object/object.h"

#include <string>

namespace rt {

class DwObject : public Object {
public:
    DwObject() { set_name("datawindow"); }

    // As Describe's ".type" answers: "column", "text", "compute", "button", ..., "datawindow".
    const std::string& type() const { return m_type; }
    // "detail", "header", "footer", "summary", "header.1", "trailer.1"; "" for the DataWindow.
    const std::string& band() const { return m_band; }
    // The column number for a column; 0 otherwise.
    int column_id() const { return m_column_id; }

    void describe_as(std::string name, std::string type, std::string band, int column_id) {
        set_name(std::move(name));
        m_type = std::move(type);
        m_band = std::move(band);
        m_column_id = column_id;
    }

private:
    std::string m_type = "datawindow";
    std::string m_band;
    int m_column_id = 0;
};

} // namespace rt
