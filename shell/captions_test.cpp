// The texts of every DataWindow object the application's libraries hold (the lists' header
// captions, the forms' labels), drawn as the paper draws them and measured in the runtime's own
// text widths: each stands whole in its box, on one line or over the lines its box has room for,
// none cut at its column's edge or below its box.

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

TEST(Captions, EveryListsCaptionsAndEveryFormsLabelsStandWholeInTheirBoxes) {
    rt::Runtime runtime;
    runtime.libraries().add("vqhost", &register_vqhost);
    runtime.libraries().add("vqmain", &register_vqmain);
    runtime.libraries().add("statdw", &register_statdw);
    runtime.libraries().add("vq_Zovuzoderor", &register_vq_Zovuzoderor);
    runtime.libraries().add("vq_othertool", &register_vq_othertool);
    int captions = 0;
    for (const auto& library : runtime.libraries().libraries()) {
        for (const std::string& name : rt::dw::object_names(*library)) {
            SCOPED_TRACE(name);
            rt::dw::Engine engine;
            ASSERT_EQ(engine.set_data_object(name), 1);
            for (const auto& object : engine.definition().objects()) {
                const auto* text = dynamic_cast<const rt::dw::TextObject*>(object.get());
                if (text == nullptr || text->text.empty() || text->box.width <= 0 || text->box.height <= 0)
                    continue;
                ++captions;
                const rt::Rect box{double(text->box.x), double(text->box.y), double(text->box.width),
                                   double(text->box.height)};
                rt::DisplayList drawn;
                rt::RecordingPainter painter(drawn);
                rt::draw_band_object(painter, engine, *text, box, 0, nullptr, rt::paper_drawing());
                const std::string fault = fault_of(drawn, engine.object_text(*text, 0));
                if (!fault.empty())
                    ADD_FAILURE() << name << " " << text->name << ": " << fault;
            }
        }
    }
    EXPECT_GT(captions, 100);
}

} // namespace
