#pragma once
// `w_sms_main_new`, the SMS window of the list windows. Opened without a parameter after a list
// handed over its numbers, it reads the globals `is_电话号码` (the numbers, each followed by ";",
// or a single number) and `is_shoujicount` (the list's row count) and changes neither. It shows
// the numbers (split at ";", blanks around a number and empty entries dropped, each number once)
// with their count, takes the text with a live count of its characters and segments, and 发送
// sends the text to every number as one batch through the SMS gateway (sms_gateway.h), after the
// person confirmed a batch to more than one number ("确定要向 N 个号码发送短信吗?", No the
// default), then reports the result. A batch goes once: after a send 发送 is disabled and the text fixed, and a
// further send is refused. No number or no text gives a message and sends nothing.

#include "runtime/ui/multi_line_edit.h"
#include "runtime/ui/window.h"

#include "runtime/object/forward.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class CommandButton;
class DataWindowControl;
class StaticText;
} // namespace rt

namespace host {

// The text box of the SMS window: each change the person types tells the window (ue_textchanged,
// posted), so the counter follows the typing.
class u_mle_sms_text : public rt::MultiLineEdit {
protected:
    std::optional<std::string> accept_typing(std::string_view text) override;
};

class w_sms_main_new : public rt::Window {
public:
    // The most bytes a text may have: the outbox keeps that many.
    static constexpr std::int32_t text_limit = 2000;

    w_sms_main_new();

    rt::StaticText* st_numbers;
    rt::DataWindowControl* dw_numbers;
    rt::StaticText* st_count;
    rt::StaticText* st_text;
    u_mle_sms_text* mle_text;
    rt::StaticText* st_counter;
    rt::CommandButton* cb_send;
    rt::CommandButton* cb_close;

    void open() override;
    void ue_textchanged();
    void cb_send_clicked();
    void cb_close_clicked();

    const std::vector<std::string>& numbers() const { return m_numbers; }
    // The batch sent from this window, "" before a send.
    const std::string& sent_batch() const { return m_batch; }

private:
    // The numbers still to be sent, in the list and its count line.
    void show_numbers();

    std::vector<std::string> m_numbers;
    std::int32_t m_list_rows{0};
    std::string m_batch;
    bool m_sent{false};
};

void register_w_sms_main_new(rt::Library& library);

} // namespace host
