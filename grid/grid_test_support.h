#pragma once
// Test support for the grid services: a runtime with the DataWindow classes and a headless front
// end, and small grids built from column descriptions.

#include "runtime/dw/datastore.h"
#include "runtime/dw/syntax_parser.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/object/runtime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace grid::test {

struct ColumnDef {
    std::string name;
    std::string type;           // "char(20)", "number", "date", ...
    std::string tag;            // "" for none
    std::string visible = "1";  // as written in the syntax ("0", "1~tif(...)")
    std::string label;          // the header text; "" for no header text object
};

// A grid (header 80, detail 76) with the given columns, in this order, each with its header text.
inline std::string grid_syntax(const std::vector<ColumnDef>& columns) {
    std::string text = "release 9;\r\ndatawindow(units=0 )\r\nheader(height=80 )\r\nsummary(height=0 )\r\n"
                       "footer(height=0 )\r\ndetail(height=76 )\r\ntable(";
    for (const ColumnDef& c : columns)
        text += "column=(type=" + c.type + " name=" + c.name + " dbname=\"" + c.name + "\" )\r\n";
    text += ")\r\n";
    int id = 0;
    int x = 0;
    for (const ColumnDef& c : columns) {
        ++id;
        if (!c.label.empty())
            text += "text(band=header text=\"" + c.label + "\" x=\"" + std::to_string(x) +
                    "\" y=\"8\" height=\"56\" width=\"100\" name=" + c.name + "_t )\r\n";
        text += "column(band=detail id=" + std::to_string(id) + " tabsequence=" + std::to_string(id * 10) +
                " x=\"" + std::to_string(x) + "\" y=\"4\" height=\"64\" width=\"100\" name=" + c.name;
        if (!c.tag.empty())
            text += " tag=\"" + c.tag + "\"";
        text += " visible=\"" + c.visible + "\" )\r\n";
        x += 110;
    }
    return text;
}

inline rt::dw::Definition parse(const std::string& text) {
    rt::dw::ParseResult result = rt::dw::parse_syntax(text);
    EXPECT_TRUE(result.ok()) << result.error.text();
    return result.ok() ? std::move(*result.definition) : rt::dw::Definition();
}

class GridFixture : public ::testing::Test {
protected:
    GridFixture() : front(runtime.install_front_end<rt::HeadlessFrontEnd>()) {
        rt::install_datawindow(runtime);
        front.set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
    }

    // A datastore holding `syntax` as its DataWindow object, owned by the fixture.
    rt::DataStore& store(const std::string& syntax, const std::string& name = "d_test") {
        m_stores.push_back(rt::create_object_as<rt::DataStore>("datastore"));
        m_stores.back()->set_definition(parse(syntax), name);
        return *m_stores.back();
    }

    ~GridFixture() override {
        while (!m_stores.empty()) {
            rt::destroy_object(std::move(m_stores.back()));
            m_stores.pop_back();
        }
    }

    rt::Runtime runtime;
    rt::HeadlessFrontEnd& front;

private:
    std::vector<std::unique_ptr<rt::DataStore>> m_stores;
};

} // namespace grid::test
