// The headless front end: message boxes recorded and answered from the test's script; a gap in
// the script fails the test where the box appeared.

#include "runtime/object/headless_front_end.h"

#include "runtime/core/encoding.h"

namespace rt {

namespace {

// Exception texts reach the terminal as they are: readable UTF-8, unlike the runtime's GBK.
std::string describe(const MessageBoxRequest& r) {
    return "title \"" + gbk_to_utf8(r.title) + "\", text \"" + gbk_to_utf8(r.text) + "\"";
}

} // namespace

int HeadlessFrontEnd::message_box(const MessageBoxRequest& request) {
    m_boxes.push_back(MessageBoxRecord{request, 0});
    int answer = 0;
    if (m_answers.empty()) {
        if (m_unscripted == UnscriptedBoxes::Fail)
            throw FrontEndScriptError("message box without a scripted answer: " + describe(request));
        answer = request.default_button;
    } else {
        ScriptedAnswer scripted = std::move(m_answers.front());
        m_answers.pop_front();
        if ((scripted.title && *scripted.title != request.title) ||
            (scripted.text && *scripted.text != request.text)) {
            MessageBoxRequest expected{scripted.title.value_or("(any)"), scripted.text.value_or("(any)")};
            throw FrontEndScriptError("message box " + describe(request) + " where the script expects " +
                                      describe(expected));
        }
        if (scripted.button < 1 || scripted.button > button_count(request.buttons))
            throw FrontEndScriptError("scripted answer " + std::to_string(scripted.button) +
                                      " is not a button of the box " + describe(request));
        answer = scripted.button;
    }
    m_boxes.back().answer = answer;
    return answer;
}

} // namespace rt
