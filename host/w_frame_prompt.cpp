// The frame's modal question: the labelled boxes of the prompt it was given, and the answers it
// hands back on 确定.

#include "host/w_frame_prompt.h"

#include "runtime/object/class_registry.h"
#include "runtime/object/message.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/windows.h"

#include <algorithm>
#include <string>

namespace host {

// Shows a modal question with up to three text boxes and writes the texts back into the object
// that asked. The constructor lays out all rows at their full number; opening then labels the rows
// the prompt needs and hides the rest. The caller reads the prompt once the window has closed, so
// the 确定 handler has to fill it in before it closes the window.
w_frame_prompt::w_frame_prompt() {
    set_window_type(rt::WindowType::Response);
    set_centered(true);
    set_resizable(false);
    set_max_box(false);
    set_min_box(false);
    // With three rows the height is 740, and the buttons start at 440 whatever number of rows is
    // shown.
    set_size(1600, 220 + 120 * max_fields + 160);
    for (int i = 0; i < max_fields; ++i) {
        const std::string n = std::to_string(i + 1);
        st_label[i] = &rt::add_control<rt::StaticText>(*this, "st_" + n);
        st_label[i]->move(40, 60 + 120 * i);
        st_label[i]->resize(480, 72);
        st_label[i]->set_alignment(rt::Alignment::Right);
        sle_field[i] = &rt::add_control<rt::SingleLineEdit>(*this, "sle_" + n);
        sle_field[i]->move(540, 48 + 120 * i);
        sle_field[i]->resize(960, 88);
        sle_field[i]->set_border(true);
        // The boxes take 10, 20 and 30, just below the buttons' 40 and 50; a fourth row would
        // collide with 确定.
        sle_field[i]->set_tab_order(static_cast<std::int16_t>(10 * (i + 1)));
    }
    const std::int32_t buttons_y = 60 + 120 * max_fields + 20;
    cb_ok = &rt::add_control<rt::CommandButton>(*this, "cb_ok");
    cb_ok->set_text("确定");
    cb_ok->move(700, buttons_y);
    cb_ok->resize(360, 100);
    cb_ok->set_default(true);
    cb_ok->set_tab_order(40);
    cb_cancel = &rt::add_control<rt::CommandButton>(*this, "cb_cancel");
    cb_cancel->set_text("取消");
    cb_cancel->move(1120, buttons_y);
    cb_cancel->resize(360, 100);
    cb_cancel->set_cancel(true);
    cb_cancel->set_tab_order(50);
}

void w_frame_prompt::open() {
    const rt::Message* message = rt::message();
    // Without a message, or with a parameter of another type, the result is null, and the window
    // opens with all rows hidden.
    auto* prompt = message != nullptr ? dynamic_cast<FramePrompt*>(message->power_object_parm().get()) : nullptr;
    std::size_t fields = 0;
    if (prompt != nullptr) {
        // Kept because the message may carry something else by the time a button is clicked.
        m_prompt = prompt->ref();
        set_title(prompt->title);
        fields = std::min<std::size_t>(prompt->labels.size(), max_fields);
        for (std::size_t i = 0; i < fields; ++i)
            st_label[i]->set_text(prompt->labels[i]);
    }
    // With one label, rows 2 and 3 are hidden; labels beyond the third are ignored.
    for (std::size_t i = fields; i < max_fields; ++i) {
        st_label[i]->hide();
        sle_field[i]->hide();
    }
}

void w_frame_prompt::cb_ok_clicked() {
    // The static cast holds because open stores nothing but a FramePrompt; with none stored, the
    // window just closes.
    if (auto* prompt = static_cast<FramePrompt*>(m_prompt.get())) {
        // Answers are rebuilt in label order, one per visible box, so the caller can index them by
        // label.
        prompt->answers.clear();
        for (std::size_t i = 0; i < std::min<std::size_t>(prompt->labels.size(), max_fields); ++i)
            prompt->answers.push_back(sle_field[i]->text());
        prompt->answered = true;
    }
    rt::close(*this);
}

void w_frame_prompt::cb_cancel_clicked() {
    rt::close(*this);
}

void register_frame_prompt(rt::Library& library) {
    library.add_class<w_frame_prompt>("w_frame_prompt", "window")
        .event("cb_ok.clicked", &w_frame_prompt::cb_ok_clicked)
        .event("cb_cancel.clicked", &w_frame_prompt::cb_cancel_clicked);
}

} // namespace host
