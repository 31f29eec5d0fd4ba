#pragma once
// Test support for the engine: definitions from syntax text, a recorder of the engine's events
// with scripted answers, a recorder of view notifications, and the consistency check as an
// assertion.

#include "runtime/dw/engine.h"
#include "runtime/dw/syntax_parser.h"

#include "runtime/core/format.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace rt::dw::test {

inline Definition parse_definition(std::string_view text) {
    ParseResult result = parse_syntax(text);
    EXPECT_TRUE(result.ok()) << result.error.text();
    return result.ok() ? std::move(*result.definition) : Definition();
}

#define EXPECT_CONSISTENT(engine) EXPECT_EQ((engine).check_consistency(), "")

// Records each event as one line ("itemchanged 2 3 abc") and answers from a script per event
// name; an event without a scripted answer gets the platform's default.
class EventRecorder : public EngineEvents {
public:
    std::vector<std::string> log;
    std::map<std::string, std::deque<long>> answers;
    // Run inside itemchanged, before it answers (to change rows from the handler).
    std::function<void(long row, int column)> on_item_changed;
    std::function<void(long row)> on_row_focus_changed;
    long last_db_code = 0;
    std::string last_db_text;
    std::string last_db_sql;

    long answer(const std::string& event, long fallback = 0) {
        auto it = answers.find(event);
        if (it == answers.end() || it->second.empty())
            return fallback;
        long a = it->second.front();
        it->second.pop_front();
        return a;
    }
    void clear() { log.clear(); }

    long retrieve_start() override {
        log.push_back("retrievestart");
        return answer("retrievestart");
    }
    void retrieve_end(long rows) override { log.push_back("retrieveend " + std::to_string(rows)); }
    long update_start() override {
        log.push_back("updatestart");
        return answer("updatestart");
    }
    void update_end(long inserted, long updated, long deleted) override {
        log.push_back("updateend " + std::to_string(inserted) + " " + std::to_string(updated) + " " +
                      std::to_string(deleted));
    }
    long db_error(long code, const std::string& text, const std::string& sql, Buffer buffer, long row) override {
        last_db_code = code;
        last_db_text = text;
        last_db_sql = sql;
        log.push_back("dberror " + std::to_string(code) + " " + std::string(buffer_name(buffer)) + " " +
                      std::to_string(row));
        return answer("dberror", 1);
    }
    long item_changed(long row, int column, const std::string& data) override {
        log.push_back("itemchanged " + std::to_string(row) + " " + std::to_string(column) + " " + data);
        if (on_item_changed)
            on_item_changed(row, column);
        return answer("itemchanged");
    }
    long item_error(long row, int column, const std::string& data) override {
        log.push_back("itemerror " + std::to_string(row) + " " + std::to_string(column) + " " + data);
        return answer("itemerror");
    }
    long row_focus_changing(long current, long next) override {
        log.push_back("rowfocuschanging " + std::to_string(current) + " " + std::to_string(next));
        return answer("rowfocuschanging");
    }
    void row_focus_changed(long current) override {
        log.push_back("rowfocuschanged " + std::to_string(current));
        if (on_row_focus_changed)
            on_row_focus_changed(current);
    }
};

// Records view notifications as lines ("inserted 2 2").
class ListenerRecorder : public EngineListener {
public:
    std::vector<std::string> log;
    void rows_about_to_be_inserted(long f, long l) override { add("about to insert", f, l); }
    void rows_inserted(long f, long l) override { add("inserted", f, l); }
    void rows_about_to_be_removed(long f, long l) override { add("about to remove", f, l); }
    void rows_removed(long f, long l) override { add("removed", f, l); }
    void item_changed(long row, int column) override { add("item", row, column); }
    void about_to_reset() override { log.push_back("about to reset"); }
    void reset_done() override { log.push_back("reset"); }
    void current_row_changed(long o, long n) override { add("current", o, n); }
    void selection_changed(long row) override { log.push_back("selection " + std::to_string(row)); }

private:
    void add(const char* what, long a, long b) {
        log.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b));
    }
};

// The default text of each cell of a column in the primary buffer, "null" for null.
inline std::vector<std::string> column_texts(const Engine& engine, ColumnRef column,
                                             Buffer buffer = Buffer::Primary) {
    std::vector<std::string> out;
    for (long r = 1; r <= engine.buffer_row_count(buffer); ++r) {
        Value v = engine.item(r, column, buffer);
        out.push_back(v.is_null() ? "null" : string_of(v));
    }
    return out;
}

} // namespace rt::dw::test
