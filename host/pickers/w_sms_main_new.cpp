// The SMS window: the numbers handed over, the text and its counter, and the one send of a batch.

#include "host/pickers/w_sms_main_new.h"

#include "host/pickers/pick_support.h"
#include "host/pickers/sms_gateway.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/core/convert.h"
#include "runtime/core/text.h"
#include "runtime/core/value.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/message_box.h"
#include "runtime/object/runtime.h"
#include "runtime/sql/transaction.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/windows.h"

namespace host {

namespace {

// Takes the recipients and a row count from two globals when the window opens, keeps the parsed
// list in m_numbers, and sends it with the typed text as one batch when the send button is
// clicked. Accepted typing posts ue_textchanged, which recounts the whole text for the counter.
// The send handler runs its checks in order and stops at the first that fails. The outcome decides
// what the window keeps: the full list after a total failure, the unsent numbers after a partial
// one, and a locked window once the whole batch has gone.
constexpr const char* numbers_global = "is_电话号码";
constexpr const char* count_global = "is_shoujicount";

// A global that is missing, null or not a string reads as "", which parses to no numbers: the
// window still opens, with an empty list, and a send is refused.
std::string global_text(const char* name) {
    if (!rt::globals().has(name))
        return std::string();
    const rt::Value& value = rt::globals().get(name);
    return value.is_null() || value.type() != rt::ValueType::String ? std::string() : value.as_string();
}

// Converts whatever numeric type the list stored, so a 16-bit count works too; missing or null
// counts as 0. The value is shown and decides nothing.
std::int32_t global_count(const char* name) {
    if (!rt::globals().has(name))
        return 0;
    const rt::Value& value = rt::globals().get(name);
    return value.is_null() ? 0 : rt::to_long(value);
}

rt::StaticText& add_text(rt::Window& window, std::string_view name, std::string_view text, std::int32_t x,
                         std::int32_t y, std::int32_t width) {
    auto& label = rt::add_control<rt::StaticText>(window, name);
    label.set_text(text);
    label.move(x, y);
    label.resize(width, 64);
    return label;
}

} // namespace

// The base class goes first and its answer is passed on unchanged, so typing it refuses leaves the
// counter alone. The event is posted rather than called, so it runs after this method has returned
// and counts the text as it then stands.
std::optional<std::string> u_mle_sms_text::accept_typing(std::string_view text) {
    std::optional<std::string> typed = rt::MultiLineEdit::accept_typing(text);
    if (typed) {
        if (rt::Window* holder = window())
            rt::post_event(*holder, "ue_textchanged");
    }
    return typed;
}

w_sms_main_new::w_sms_main_new() {
    set_window_type(rt::WindowType::Response);
    set_title("发送短信");
    set_centered(true);
    set_max_box(false);
    set_min_box(false);
    set_size(3000, 2000);
    // Read after set_size, because the positions below are measured up from the bottom of the
    // sized window.
    const std::int32_t bottom = workspace_height();

    st_numbers = &add_text(*this, "st_numbers", "接收号码:", 20, 30, 900);
    dw_numbers = &rt::add_control<rt::DataWindowControl>(*this, "dw_numbers");
    dw_numbers->move(20, 110);
    // Starting at 110, the list ends at bottom - 130, which leaves 20 units above the count line
    // at bottom - 110.
    dw_numbers->resize(900, bottom - 240);
    dw_numbers->set_vscroll_bar(true);
    dw_numbers->set_border(true);
    dw_numbers->set_tab_order(30);
    st_count = &add_text(*this, "st_count", "", 20, bottom - 110, 900);

    st_text = &add_text(*this, "st_text", "短信内容:", 960, 30, 1000);
    mle_text = &rt::add_control<u_mle_sms_text>(*this, "mle_text");
    mle_text->move(960, 110);
    // The box ends 20 units short of the right edge (960 + width - 980) and 20 units above the
    // counter at bottom - 270.
    mle_text->resize(workspace_width() - 980, bottom - 400);
    mle_text->set_border(true);
    mle_text->set_vscroll(true);
    // The limit is in bytes, so 2000 allows 1000 double-byte characters.
    mle_text->set_limit(text_limit);
    mle_text->set_tab_order(10);
    st_counter = &add_text(*this, "st_counter", "", 960, bottom - 270, 1800);

    cb_send = &rt::add_control<rt::CommandButton>(*this, "cb_send");
    cb_send->set_text("发送");
    cb_send->resize(300, 96);
    cb_send->move(workspace_width() - 680, bottom - 130);
    cb_send->set_tab_order(20);
    cb_close = &rt::add_control<rt::CommandButton>(*this, "cb_close");
    cb_close->set_text("关闭");
    cb_close->resize(300, 96);
    cb_close->move(workspace_width() - 340, bottom - 130);
    cb_close->set_cancel(true);
    cb_close->set_tab_order(40);
}

// Replaces the list and the row count from the globals, so a second call does not add to the
// first. The direct call of ue_textchanged fills the counter before anything is typed.
void w_sms_main_new::open() {
    m_numbers = parse_sms_numbers(global_text(numbers_global));
    m_list_rows = global_count(count_global);
    if (dw_numbers->set_data_object("d_pick_sms_numbers") == 1)
        dw_numbers->modify("DataWindow.ReadOnly=yes");
    show_numbers();
    ue_textchanged();
    mle_text->set_focus();
}

// Rebuilds the list from m_numbers, both at opening and after a partial send, so the rows and the
// count line match what a further send would take.
void w_sms_main_new::show_numbers() {
    dw_numbers->reset(); // each number shown once, however often the window opens
    for (const std::string& number : m_numbers)
        dw_numbers->set_item(dw_numbers->insert_row(0), "mobile", rt::Value(number));
    if (!m_numbers.empty())
        dw_numbers->set_row(1);
    // The two counts can differ, because repeated and empty entries are dropped: four list rows
    // with one number twice read as 3 numbers, 4 rows.
    st_count->set_text("共 " + std::to_string(m_numbers.size()) + " 个号码（列表 " + std::to_string(m_list_rows) +
                       " 行）");
}

void w_sms_main_new::ue_textchanged() {
    const std::int32_t characters = sms_characters(mle_text->text());
    st_counter->set_text("已输入 " + std::to_string(characters) + " 个字，分 " +
                         std::to_string(sms_segments(characters)) + " 条发送（70 字以内一条，超过按每条 67 字分条）");
}

void w_sms_main_new::cb_send_clicked() {
    // The disabled button is not enough, since the event can also be triggered from code; this
    // flag refuses the second send.
    if (m_sent) {
        rt::message_box("提示", "本批短信已发送（批次 " + m_batch + "），不能重复发送!");
        return;
    }
    if (m_numbers.empty()) {
        rt::message_box("提示", "没有接收短信的手机号码，不能发送!");
        return;
    }
    // Trimming serves the blank test alone; the text goes out as typed, with its outer blanks.
    const std::string text = mle_text->text();
    if (rt::trim(text).empty()) {
        rt::message_box("提示", "请输入短信内容!");
        mle_text->set_focus();
        return;
    }
    rt::Transaction* transaction = pick::sqlca();
    // Checked before the question, so nobody confirms a batch that has no database to be recorded
    // in.
    if (transaction == nullptr || !transaction->is_connected()) {
        rt::message_box("提示", "没有连接数据库，不能发送短信!", rt::Icon::StopSign);
        return;
    }
    // A batch to several numbers costs money and cannot be taken back: the person confirms it.
    if (m_numbers.size() > 1 &&
        rt::message_box("提示", "确定要向 " + std::to_string(m_numbers.size()) + " 个号码发送短信吗?", rt::Icon::Question,
                        rt::Buttons::YesNo, 2) != 1)
        return;
    const SmsSendResult result = send_sms_batch(*transaction, sms_gateway(), m_numbers, text);
    // Nothing left, so the list, the text and the button stay as they are and the same batch can
    // be tried again.
    if (result.sent == 0) {
        rt::message_box("提示", "短信发送失败，没有发出任何短信: " + result.error, rt::Icon::StopSign);
        return;
    }
    if (!result.unsent.empty()) {
        // What the gateway took has left: only the numbers it did not take stay to be sent.
        rt::message_box("提示",
                        "短信只发出了一部分: 已向 " + std::to_string(result.sent) + " 个号码发送（批次 " +
                            result.batch + "），其余 " + std::to_string(result.unsent.size()) +
                            " 个号码没有发送: " + result.error + "。列表中只留下没有发送的号码。",
                        rt::Icon::StopSign);
        // m_sent stays false here, so the next click sends the rest as a batch of its own. With
        // three numbers and the second refused, one has been sent and two stay.
        m_numbers = result.unsent;
        show_numbers();
        return;
    }
    // All messages have left and only their record is incomplete, so this falls through to the
    // lock below; returning here would let the person send them twice.
    if (!result.error.empty()) {
        rt::message_box("提示",
                        "短信已发送（批次 " + result.batch + "），但发送记录没有保存完整: " + result.error,
                        rt::Icon::StopSign);
    }
    m_sent = true;
    m_batch = result.batch;
    cb_send->set_enabled(false);
    mle_text->set_display_only(true);
    const std::int32_t segments = sms_segments(sms_characters(text));
    rt::message_box("提示", "短信已发送: " + std::to_string(result.sent) + " 个号码，每个号码 " +
                                std::to_string(segments) + " 条，批次 " + result.batch + "。");
}

void w_sms_main_new::cb_close_clicked() {
    rt::close(*this);
}

// The part before the dot must match the control names given in the constructor, and
// "ue_textchanged" the name the text box posts, or the events find no handler.
void register_w_sms_main_new(rt::Library& library) {
    library.add_class<u_mle_sms_text>("u_mle_sms_text", "multilineedit");
    library.add_class<w_sms_main_new>("w_sms_main_new", "window")
        .event("ue_textchanged", &w_sms_main_new::ue_textchanged)
        .event("cb_send.clicked", &w_sms_main_new::cb_send_clicked)
        .event("cb_close.clicked", &w_sms_main_new::cb_close_clicked);
}

} // namespace host
