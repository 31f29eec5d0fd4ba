// Long work's progress as the front end sees it: nothing for work quicker than the delay, a
// report per reading of the clock afterwards, the person's cancel kept, and the end of the display.

#include "runtime/object/long_work.h"

#include "runtime/object/headless_front_end.h"
#include "runtime/object/runtime.h"

#include <gtest/gtest.h>

#include <thread>

namespace {


// Drives rt::LongWork through counted steps and compares its answers with the records the headless
// front end keeps. Each fixture test runs its work in an inner block, because leaving the block
// ends the work and, once it has been shown, adds a closing record that the checks afterwards
// count. Where a test sets the timing triple, the first number is the delay in milliseconds and
// the last is the stride between clock readings, with 0 leaving the stride to the pace of the
// steps.
class LongWorkTest : public testing::Test {
protected:
    rt::Runtime runtime;
    // Declared after runtime because its initialiser uses that member, which owns the front end
    // referred to here.
    rt::HeadlessFrontEnd& front = runtime.install_front_end<rt::HeadlessFrontEnd>();
};

TEST_F(LongWorkTest, QuickWorkShowsNothing) {
    {
        rt::LongWork work("正在读取数据", "行");
        for (long i = 1; i <= 5000; ++i)
            ASSERT_TRUE(work.step(i));
        EXPECT_FALSE(work.shown());
    }
    EXPECT_TRUE(front.progress_reports().empty());
}

TEST_F(LongWorkTest, ReportsAfterTheDelayThenEndsTheDisplay) {
    rt::set_long_work_timing({500, 0, 1});
    {
        rt::LongWork work("正在打印", "页");
        ASSERT_TRUE(work.step(1, 4));
        EXPECT_TRUE(front.progress_reports().empty());
        // Outlasts the 500 ms delay, so step 2 is the first to be reported; step 1 left nothing.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        ASSERT_TRUE(work.step(2, 4));
        ASSERT_TRUE(work.step(3, 4));
        EXPECT_TRUE(work.shown());
    }
    const auto& reports = front.progress_reports();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].report.done, 2);
    EXPECT_EQ(reports[0].report.text(), "2 / 4 页");
    EXPECT_EQ(reports[0].report.title, "正在打印");
    EXPECT_FALSE(reports[0].ended);
    EXPECT_EQ(reports[1].report.done, 3);
    EXPECT_TRUE(reports[2].ended);
    // The closing record repeats the count of the last step, 3, not the total of 4.
    EXPECT_EQ(reports[2].report.done, 3);
}

TEST_F(LongWorkTest, TheClockIsReadEveryStrideSteps) {
    rt::set_long_work_timing({0, 0, 4});
    {
        rt::LongWork work("正在读取数据", "行");
        for (long i = 1; i <= 10; ++i)
            work.step(i);
    }
    std::vector<long> done;
    for (const rt::ProgressRecord& r : front.progress_reports())
        done.push_back(r.report.done);
    // Steps 1, 5 and 9 read the clock; the end carries the last step.
    EXPECT_EQ(done, (std::vector<long>{1, 5, 9, 10}));
    EXPECT_EQ(front.progress_reports()[0].report.text(), "1 行");
}

TEST_F(LongWorkTest, TheClockIsReadAsOftenAsTheStepsPaceAsks) {
    rt::set_long_work_timing({0, 0, 0});
    {
        // Quick steps: the readings grow sparse.
        rt::LongWork work("正在读取数据", "行");
        for (long i = 1; i <= 200000; ++i)
            work.step(i);
    }
    EXPECT_GT(front.progress_reports().size(), 1u);
    EXPECT_LT(front.progress_reports().size(), 1000u);
    // The front end keeps adding to one list, so the second work is measured from this count.
    const std::size_t quick = front.progress_reports().size();
    {
        // Slow steps (pages, say): each is read.
        rt::LongWork work("正在打印", "页");
        for (long i = 1; i <= 4; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            work.step(i, 4);
        }
    }
    // Four slow steps give a record each, and the end adds the fifth.
    EXPECT_EQ(front.progress_reports().size(), quick + 5);
}

TEST_F(LongWorkTest, ACancelStopsTheWorkForGood) {
    rt::set_long_work_timing({0, 0, 1});
    front.cancel_progress_at(3);
    std::vector<bool> answers;
    {
        rt::LongWork work("正在导出", "行");
        for (long i = 1; i <= 6; ++i)
            answers.push_back(work.step(i, 6));
        EXPECT_TRUE(work.cancelled());
    }
    // The step whose report is cancelled already answers false, and the later steps keep that
    // answer.
    EXPECT_EQ(answers, (std::vector<bool>{true, true, false, false, false, false}));
    const auto& reports = front.progress_reports();
    ASSERT_EQ(reports.size(), 4u); // no report after the cancel, then the end
    EXPECT_FALSE(reports[2].go_on);
    EXPECT_EQ(reports[2].report.done, 3);
    EXPECT_TRUE(reports[3].ended);
}

TEST_F(LongWorkTest, WorkInsideWorkIsReportedApart) {
    rt::set_long_work_timing({0, 0, 1});
    {
        rt::LongWork outer("正在打印", "页");
        outer.step(1, 2);
        {
            rt::LongWork inner("正在读取数据", "行");
            inner.step(7);
        }
        outer.step(2, 2);
    }
    const auto& r = front.progress_reports();
    ASSERT_EQ(r.size(), 5u);
    // The records in order: outer step 1, inner step 7, inner end, outer step 2, outer end.
    EXPECT_NE(r[0].report.work, r[1].report.work);
    EXPECT_EQ(r[1].report.work, r[2].report.work);
    EXPECT_TRUE(r[2].ended);
    EXPECT_EQ(r[3].report.work, r[0].report.work);
    EXPECT_TRUE(r[4].ended);
}

// A plain TEST, so the fixture makes no rt::Runtime here; every step must still answer true.
TEST(LongWorkWithoutRuntime, NeverStops) {
    rt::LongWork work("正在读取数据", "行");
    for (long i = 0; i < 1000; ++i)
        ASSERT_TRUE(work.step(i));
    EXPECT_FALSE(work.shown());
}

} // namespace
