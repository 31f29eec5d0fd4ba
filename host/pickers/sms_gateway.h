#pragma once
// Where the SMS window's messages go. A batch (one press of the SMS window's send button) gets a
// batch number, and every number of it one row of the outbox table VQ_kvrp_sms_outbox (number,
// text, segments, the status the gateway gave the message, batch, time), in one write
// transaction. The rows are written before any message goes to the gateway, so a row that cannot
// be written (another desk's lock) withdraws the whole batch before anything has left. A message
// the gateway has taken cannot be taken back: when it refuses one, the messages it took stay in
// the outbox as sent and the refused one and those after it are not sent.
//
// SmsGateway is the sender; the workstation's own, RecordingSmsGateway, has no SMS service behind
// it (no network here): it appends one line per message to the outbox file (sms_outbox_file;
// UTF-8: batch, number, segments and text, tab-separated, a line break of the text written as
// "\n"), keeps every message it is given and marks it "sent"; a line it cannot append is a
// refused message. A test, or a workshop with a service, sets its own with set_sms_gateway.
//
// Counting: an SMS text is counted in characters (a double-byte character is one, a line break
// one), not in bytes. Up to 70 characters travel as one segment; a longer text is split into
// segments of 67.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Transaction;
}

namespace host {

struct SmsMessage {
    std::string mobile;
    std::string text;
    std::int32_t segments{0};
    std::string batch;
};

class SmsGateway {
public:
    virtual ~SmsGateway() = default;
    // Takes one message for sending: the status its outbox row records, or nothing when the
    // gateway refuses it.
    virtual std::optional<std::string> submit(const SmsMessage& message) = 0;
};

class RecordingSmsGateway : public SmsGateway {
public:
    std::optional<std::string> submit(const SmsMessage& message) override;
    // Every message given, in order.
    const std::vector<SmsMessage>& submitted() const { return m_submitted; }
    void clear() { m_submitted.clear(); }

private:
    std::vector<SmsMessage> m_submitted;
};

// The outbox file of the workstation's gateway: "sms_outbox.txt" of the working directory unless
// another path is set ("" sets the default again).
std::string sms_outbox_file();
void set_sms_outbox_file(std::string path);
// The outbox line of a message, UTF-8, without its line end.
std::string sms_outbox_line(const SmsMessage& message);

// The gateway the SMS window sends through: the one set, else the workstation's recording one.
SmsGateway& sms_gateway();
// Sets the gateway (null: the recording one again). The caller keeps ownership.
void set_sms_gateway(SmsGateway* gateway);
// The workstation's own gateway.
RecordingSmsGateway& recording_sms_gateway();

struct SmsSendResult {
    bool ok{false};                  // every message sent
    std::string batch;               // the batch number, when any message was sent
    std::int32_t sent{0};            // messages the gateway took, in the outbox
    std::vector<std::string> unsent; // the numbers not sent, in order (all of them when none was)
    std::string error;               // why not every message was sent
};

// Sends `text` to every number as one batch, in one transaction on `transaction`: committed with
// the messages the gateway took, rolled back when it took none.
SmsSendResult send_sms_batch(rt::Transaction& transaction, SmsGateway& gateway,
                             const std::vector<std::string>& numbers, std::string_view text);

// The characters of a GBK text: a double-byte character counts one, CR LF counts one.
std::int32_t sms_characters(std::string_view text);
// The segments of a text of that many characters: 0 for none, 1 up to 70, else one per 67 begun.
std::int32_t sms_segments(std::int32_t characters);

// The numbers of a hand-off list ("a;b;c;" or one number): split at ";", blanks around each
// number dropped, empty entries dropped, each number once, in the list's order.
std::vector<std::string> parse_sms_numbers(std::string_view list);

} // namespace host
