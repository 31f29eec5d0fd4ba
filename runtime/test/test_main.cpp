// The GoogleTest main of every test program. Failure messages and test names carry GBK text
// (every literal of the runtime and the system is GBK); they are converted to UTF-8 here, once,
// before the terminal sees them.

#include "runtime/core/encoding.h"
#include "runtime/test/lsan_suppressions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Wraps GoogleTest's own result printer and passes events on to it unchanged, except for assertion
// results, whose message is converted first. A callback that is overridden without forwarding
// would drop that part of the output.
class Utf8Printer : public testing::TestEventListener {
public:
    explicit Utf8Printer(testing::TestEventListener* inner) : m_inner(inner) {}
    // The wrapper owns the printer, because releasing it from the listener list handed ownership
    // to the caller.
    ~Utf8Printer() override { delete m_inner; }

    void OnTestProgramStart(const testing::UnitTest& u) override { m_inner->OnTestProgramStart(u); }
    void OnTestIterationStart(const testing::UnitTest& u, int i) override { m_inner->OnTestIterationStart(u, i); }
    void OnEnvironmentsSetUpStart(const testing::UnitTest& u) override { m_inner->OnEnvironmentsSetUpStart(u); }
    void OnEnvironmentsSetUpEnd(const testing::UnitTest& u) override { m_inner->OnEnvironmentsSetUpEnd(u); }
    void OnTestSuiteStart(const testing::TestSuite& s) override { m_inner->OnTestSuiteStart(s); }
    void OnTestStart(const testing::TestInfo& t) override { m_inner->OnTestStart(t); }
    void OnTestPartResult(const testing::TestPartResult& r) override {
        std::string message = rt::gbk_to_utf8(r.message());
        // A result's message cannot be changed in place, so a new result is built with the same
        // type, file and line.
        testing::TestPartResult converted(r.type(), r.file_name(), r.line_number(), message.c_str());
        m_inner->OnTestPartResult(converted);
    }
    void OnTestEnd(const testing::TestInfo& t) override { m_inner->OnTestEnd(t); }
    void OnTestSuiteEnd(const testing::TestSuite& s) override { m_inner->OnTestSuiteEnd(s); }
    void OnEnvironmentsTearDownStart(const testing::UnitTest& u) override { m_inner->OnEnvironmentsTearDownStart(u); }
    void OnEnvironmentsTearDownEnd(const testing::UnitTest& u) override { m_inner->OnEnvironmentsTearDownEnd(u); }
    void OnTestIterationEnd(const testing::UnitTest& u, int i) override { m_inner->OnTestIterationEnd(u, i); }
    void OnTestProgramEnd(const testing::UnitTest& u) override { m_inner->OnTestProgramEnd(u); }

private:
    testing::TestEventListener* m_inner;
};

} // namespace

int main(int argc, char** argv) {
    // This initialises GoogleTest as well, and its flags can decide which printer is installed, so
    // it comes before the printer is taken.
    testing::InitGoogleMock(&argc, argv);
    auto& listeners = testing::UnitTest::GetInstance()->listeners();
    // Release removes the printer from the list, without which each result would appear twice. It
    // gives null when there is none, and then nothing is wrapped. Append passes ownership of the
    // wrapper to GoogleTest.
    if (auto* printer = listeners.Release(listeners.default_result_printer()))
        listeners.Append(new Utf8Printer(printer));
    return RUN_ALL_TESTS();
}
