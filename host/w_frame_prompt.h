#pragma once
// The frame's small modal question before it opens a window that needs something to open with
// (the codes of the stock look-up, a complaint number): up to three labelled text boxes with
// 确定 and 取消. It is opened with a FramePrompt as its object parameter and fills in the answers
// on 确定; any other way out (取消, Esc, the close box) leaves the prompt unanswered.

#include "runtime/object/system_objects.h"
#include "runtime/ui/window.h"

#include <string>
#include <vector>

namespace rt {
class CommandButton;
class SingleLineEdit;
class StaticText;
} // namespace rt

namespace host {

struct FramePrompt : rt::NonVisualObject {
    std::string title;
    std::vector<std::string> labels; // one text box each, at most three
    std::vector<std::string> answers; // the boxes' texts once answered
    bool answered{false};
};

class w_frame_prompt : public rt::Window {
public:
    static constexpr int max_fields = 3;

    w_frame_prompt();

    rt::StaticText* st_label[max_fields];
    rt::SingleLineEdit* sle_field[max_fields];
    rt::CommandButton* cb_ok;
    rt::CommandButton* cb_cancel;

    void open() override;
    void cb_ok_clicked();
    void cb_cancel_clicked();

private:
    rt::ObjectRef m_prompt;
};

void register_frame_prompt(rt::Library& library);

} // namespace host
