#pragma once
// The headless front end for tests and batch runs. Every message box is recorded and answered
// from a queue of scripted answers, in order; an answer may name the title and text it expects.
// A box the script does not provide for, or one that differs from what the script expects, is
// a fault of the test: it throws FrontEndScriptError, which the event loop lets through, so the
// test fails there. A test that does not care can answer unscripted boxes with their default
// button instead.

#include "runtime/object/front_end.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rt {

class FrontEndScriptError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct ScriptedAnswer {
    int button{1};
    std::optional<std::string> title; // when given, the box must have exactly this title
    std::optional<std::string> text;  // when given, the box must have exactly this text
};

struct MessageBoxRecord {
    MessageBoxRequest request;
    int answer{0};
};

enum class UnscriptedBoxes { Fail, AnswerDefault };

class HeadlessFrontEnd : public FrontEnd {
public:
    int message_box(const MessageBoxRequest& request) override;
    bool process_input() override { return false; }

    // Queues the answer to the next box.
    void answer(ScriptedAnswer answer) { m_answers.push_back(std::move(answer)); }
    void answer(int button) { answer(ScriptedAnswer{button, std::nullopt, std::nullopt}); }
    std::size_t answers_left() const { return m_answers.size(); }

    void set_unscripted(UnscriptedBoxes policy) { m_unscripted = policy; }

    // Every box shown, in order, with the answer it got.
    const std::vector<MessageBoxRecord>& boxes() const { return m_boxes; }
    void clear() {
        m_boxes.clear();
        m_answers.clear();
    }

private:
    std::deque<ScriptedAnswer> m_answers;
    std::vector<MessageBoxRecord> m_boxes;
    UnscriptedBoxes m_unscripted{UnscriptedBoxes::Fail};
};

} // namespace rt
