// The texts of every DataWindow object the application's libraries hold (the lists' header
// captions, the forms' labels) and the lists' totals, drawn as the paper draws them and measured in
// the runtime's own text widths: each stands whole in its box, on one line or over the lines its
// box has room for, none cut at its column's edge or below its box.

#include "customer/library.h"
#include "grid/library.h"
#include "host/library.h"
#include "runtime/controls/datawindow_draw.h"
#include "runtime/dw/engine.h"
#include "runtime/dw/object_library.h"
#include "runtime/object/runtime.h"
#include "runtime/paint/display_list.h"
#include "runtime/paint/drawn_text_test_support.h"
#include "shell/library.h"
#include "sundry/library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The text without the blanks and line breaks a drawing may take out or put in between its lines.
std::string letters(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c != ' ' && c != '\r' && c != '\n')
            out += c;
    }
    return out;
}

// The object drawn for `row` into its box as the paper draws it.
rt::DisplayList on_paper(rt::dw::Engine& engine, const rt::dw::Object& object, const rt::dw::Box& box, long row) {
    rt::DisplayList drawn;
    rt::RecordingPainter painter(drawn);
    rt::draw_band_object(painter, engine, object,
                         rt::Rect{double(box.x), double(box.y), double(box.width), double(box.height)}, row, nullptr,
                         rt::paper_drawing());
    return drawn;
}

// What is wrong with the caption as drawn in `drawn`: "" when every line lies whole in its room
// and together they are the whole caption.
std::string fault_of(const rt::DisplayList& drawn, std::string_view caption) {
    std::string shown;
    for (const rt::DisplayItem& item : drawn.items()) {
        if (item.kind != rt::ItemKind::Text)
            continue;
        shown += item.text;
        if (std::string cut = rt::test::cut_text(item); !cut.empty())
            return cut;
    }
    if (letters(shown) != letters(caption))
        return "only \"" + shown + "\" is drawn";
    return {};
}

// The application's libraries, whose objects the tests draw.
class Captions : public testing::Test {
protected:
    Captions() {
        runtime.libraries().add("vqhost", &register_vqhost);
        runtime.libraries().add("vqmain", &register_vqmain);
        runtime.libraries().add("statdw", &register_statdw);
        runtime.libraries().add("vq_Zovuzoderor", &register_vq_Zovuzoderor);
        runtime.libraries().add("vq_othertool", &register_vq_othertool);
    }
    // The names of every object of the libraries.
    std::vector<std::string> object_names() {
        std::vector<std::string> names;
        for (const auto& library : runtime.libraries().libraries()) {
            for (const std::string& name : rt::dw::object_names(*library))
                names.push_back(name);
        }
        return names;
    }
    rt::Runtime runtime;
};

TEST_F(Captions, EveryListsCaptionsAndEveryFormsLabelsStandWholeInTheirBoxes) {
    int captions = 0;
    for (const std::string& name : object_names()) {
        SCOPED_TRACE(name);
        rt::dw::Engine engine;
        ASSERT_EQ(engine.set_data_object(name), 1);
        for (const auto& object : engine.definition().objects()) {
            const auto* text = dynamic_cast<const rt::dw::TextObject*>(object.get());
            if (text == nullptr || text->text.empty() || text->box.width <= 0 || text->box.height <= 0)
                continue;
            ++captions;
            const rt::DisplayList drawn = on_paper(engine, *text, text->box, 0);
            const std::string fault = fault_of(drawn, engine.object_text(*text, 0));
            if (!fault.empty())
                ADD_FAILURE() << name << " " << text->name << ": " << fault;
        }
    }
    EXPECT_GT(captions, 100);
}

// The totals of every list, over many rows of five-digit amounts (seven-digit totals), stand whole
// in their boxes (the customers' ranking cut its turnover totals at both edges).
TEST_F(Captions, EveryListsSevenDigitTotalsStandWholeInTheirBoxes) {
    int totals = 0;
    for (const std::string& name : object_names()) {
        SCOPED_TRACE(name);
        rt::dw::Engine engine;
        ASSERT_EQ(engine.set_data_object(name), 1);
        if (engine.definition().settings().style != rt::dw::PresentationStyle::Grid)
            continue;
        bool amounts = false;
        for (const rt::dw::TableColumn& column : engine.definition().table().columns)
            amounts = amounts || (column.type.kind == rt::dw::ColumnTypeKind::Decimal && column.type.size >= 2);
        if (!amounts)
            continue;
        for (int n = 0; n < 200; ++n) {
            const long row = engine.insert_row(0);
            for (const rt::dw::TableColumn& column : engine.definition().table().columns) {
                if (column.type.kind == rt::dw::ColumnTypeKind::Decimal && column.type.size >= 2)
                    engine.set_item(row, column.name, rt::Value(*rt::Decimal::parse("49382.72")));
            }
        }
        for (const auto& object : engine.definition().objects()) {
            const auto* total = dynamic_cast<const rt::dw::ComputeObject*>(object.get());
            if (total == nullptr || total->band.kind != rt::dw::BandKind::Summary ||
                total->expression.find("sum") == std::string::npos)
                continue;
            ++totals;
            const rt::DisplayList drawn = on_paper(engine, *total, total->box, engine.row_count());
            for (const rt::DisplayItem& item : drawn.items()) {
                if (item.kind != rt::ItemKind::Text)
                    continue;
                if (const std::string cut = rt::test::cut_text(item); !cut.empty())
                    ADD_FAILURE() << name << " " << total->name << ": " << cut;
            }
        }
    }
    EXPECT_GT(totals, 5);
}

} // namespace
