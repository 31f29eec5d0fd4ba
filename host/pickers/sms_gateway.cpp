// The SMS gateway, the outbox batch and the counting of SMS texts.

#include "host/pickers/sms_gateway.h"

#include "runtime/core/date_time.h"
#include "runtime/core/encoding.h"
#include "runtime/core/text.h"
#include "runtime/core/value.h"
#include "runtime/sql/transaction.h"
#include "runtime/sys/files.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace host {

namespace {

SmsGateway* g_gateway = nullptr;

constexpr const char* default_outbox_file = "sms_outbox.txt";

std::string& outbox_file_setting() {
    static std::string path;
    return path;
}

constexpr std::int32_t single_segment = 70;
constexpr std::int32_t segment_of_long_text = 67;

// "DX" + yyyymmdd + a serial of at least four digits, one more than the batches of that day.
std::optional<std::string> next_batch(rt::Transaction& transaction) {
    rt::DateTime now;
    if (transaction.select_into("select getdate ( ) from sysobjects", {}, {now}) != 0)
        return std::nullopt;
    char day[16];
    std::snprintf(day, sizeof day, "%04d%02d%02d", now.date().year(), now.date().month(), now.date().day());
    const std::string prefix = std::string("DX") + day;
    std::int32_t batches = 0;
    if (transaction.select_into("select count ( distinct pc ) from VQ_kvrp_sms_outbox where pc like :prefix",
                                {rt::Value(prefix + "%")}, {batches}) != 0)
        return std::nullopt;
    char serial[16];
    std::snprintf(serial, sizeof serial, "%04d", batches + 1);
    return prefix + serial;
}

} // namespace

std::string sms_outbox_file() {
    return outbox_file_setting().empty() ? std::string(default_outbox_file) : outbox_file_setting();
}

void set_sms_outbox_file(std::string path) {
    outbox_file_setting() = std::move(path);
}

std::string sms_outbox_line(const SmsMessage& message) {
    // A line break (CR LF, CR or LF) as "\n", a backslash doubled, a tab as a blank; the bytes of a
    // double-byte character as they are.
    std::string text;
    const std::string& t = message.text;
    for (std::size_t i = 0; i < t.size();) {
        const std::size_t length = rt::gbk::char_length_at(t, i);
        const char c = t[i];
        if (length > 1) {
            text.append(t, i, length);
        } else if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n') {
            // the LF that follows writes the line break
        } else if (c == '\r' || c == '\n') {
            text += "\\n";
        } else if (c == '\t') {
            text += ' ';
        } else if (c == '\\') {
            text += "\\\\";
        } else {
            text += c;
        }
        i += length;
    }
    const std::string line =
        message.batch + "\t" + message.mobile + "\t" + std::to_string(message.segments) + "\t" + text;
    return rt::gbk_to_utf8(line);
}

std::optional<std::string> RecordingSmsGateway::submit(const SmsMessage& message) {
    std::ofstream out(rt::host_path(sms_outbox_file()), std::ios::binary | std::ios::app);
    if (!out)
        return std::nullopt;
    out << sms_outbox_line(message) << '\n';
    out.close();
    if (out.fail())
        return std::nullopt;
    m_submitted.push_back(message);
    return std::string("已发送");
}

RecordingSmsGateway& recording_sms_gateway() {
    static RecordingSmsGateway gateway;
    return gateway;
}

SmsGateway& sms_gateway() {
    return g_gateway != nullptr ? *g_gateway : recording_sms_gateway();
}

void set_sms_gateway(SmsGateway* gateway) {
    g_gateway = gateway;
}

SmsSendResult send_sms_batch(rt::Transaction& transaction, SmsGateway& gateway,
                             const std::vector<std::string>& numbers, std::string_view text) {
    SmsSendResult result;
    auto fail = [&](std::string error) {
        transaction.rollback();
        result.ok = false;
        result.sent = 0;
        result.batch.clear();
        result.unsent = numbers;
        result.error = std::move(error);
        return result;
    };
    // The batch number is counted under the write lock, so two desks sending at once get two.
    if (transaction.begin_write() != 0)
        return fail(transaction.sql_err_text());
    const std::optional<std::string> batch = next_batch(transaction);
    if (!batch)
        return fail(transaction.sql_err_text());
    const std::int32_t segments = sms_segments(sms_characters(text));
    // Every row first, its status empty until the gateway gives one: nothing leaves before the
    // whole batch is in the outbox.
    for (const std::string& number : numbers) {
        if (transaction.execute("insert into VQ_kvrp_sms_outbox ( sjhm , nr , ts , zt , pc , fs_date ) "
                                "values ( :sjhm , :nr , :ts , null , :pc , getdate ( ) )",
                                {rt::Value(number), rt::Value(std::string(text)), rt::Value(segments),
                                 rt::Value(*batch)}) != 0)
            return fail(transaction.sql_err_text());
    }
    std::size_t next = 0;
    for (; next < numbers.size(); ++next) {
        const SmsMessage message{numbers[next], std::string(text), segments, *batch};
        const std::optional<std::string> status = gateway.submit(message);
        if (!status) {
            result.error = "短信网关拒绝了号码 " + numbers[next];
            break;
        }
        ++result.sent;
        if (transaction.execute("update VQ_kvrp_sms_outbox set zt = :zt where pc = :pc and sjhm = :sjhm",
                                {rt::Value(*status), rt::Value(*batch), rt::Value(numbers[next])}) != 0) {
            result.error = transaction.sql_err_text();
            ++next;
            break;
        }
    }
    if (result.sent == 0)
        return fail(result.error);
    result.unsent.assign(numbers.begin() + static_cast<std::ptrdiff_t>(next), numbers.end());
    if (!result.unsent.empty() &&
        transaction.execute("delete from VQ_kvrp_sms_outbox where pc = :pc and zt is null", {rt::Value(*batch)}) != 0)
        result.error += (result.error.empty() ? "" : "; ") + transaction.sql_err_text();
    if (transaction.commit() != 0)
        result.error += (result.error.empty() ? "" : "; ") + transaction.sql_err_text();
    result.ok = result.unsent.empty() && result.error.empty();
    result.batch = *batch;
    return result;
}

std::int32_t sms_characters(std::string_view text) {
    std::int32_t count = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            i += 2;
        } else {
            i += rt::gbk::char_length_at(text, i);
        }
        ++count;
    }
    return count;
}

std::int32_t sms_segments(std::int32_t characters) {
    if (characters <= 0)
        return 0;
    if (characters <= single_segment)
        return 1;
    return (characters + segment_of_long_text - 1) / segment_of_long_text;
}

std::vector<std::string> parse_sms_numbers(std::string_view list) {
    std::vector<std::string> numbers;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string_view::npos)
            end = list.size();
        std::string number = rt::trim(list.substr(start, end - start));
        if (!number.empty() && std::find(numbers.begin(), numbers.end(), number) == numbers.end())
            numbers.push_back(std::move(number));
        start = end + 1;
    }
    return numbers;
}

} // namespace host
