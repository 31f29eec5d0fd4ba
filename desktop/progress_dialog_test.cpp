// Long work on screen: a retrieve that reports shows a modal progress dialog with the rows read
// so far and a 取消 button; pressing it stops the retrieve, the rows read stay, the person is told,
// and the dialog is gone.

#include "desktop/progress_dialog.h"

#include "database/database_fixture.h"
#include "desktop/desktop_test_fixture.h"
#include "runtime/dw/engine.h"
#include "runtime/dw/syntax_parser.h"
#include "runtime/object/long_work.h"

#include <QDir>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

namespace {

using desktop::test::gbk;

// The fixture fills a temporary database with 2000 numbered rows and gives the engine a definition
// that reads them in order. The first test lets a real retrieve run and plays the person from zero
// timers, which fire while the retrieve is still on the stack and the dialogs take input. The
// second drives a LongWork directly and looks at the dialog between its step and its end. Both set
// the long work timing before any work starts.
class ProgressDialogTest : public desktop::test::DesktopTest {
protected:
    ProgressDialogTest() {
        dir = db::test::make_temp_dir();
        const std::string file = (dir / "autodsn100.db").string();
        const rt::sql::Status made =
            db::create_database(file, "CREATE TABLE t_row (n integer);", db::test::test_user, db::test::test_password,
                                db::test::test_password_cost);
        EXPECT_TRUE(made.is_ok()) << made.text;
        db::test::configure(sqlca, file);
        EXPECT_EQ(sqlca.connect(), 0);
        // The values run from 1 to 2000, so in reading order row k holds the value k, which the
        // last checks of the retrieve test rely on.
        EXPECT_EQ(sqlca.execute("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 2000) "
                                "INSERT INTO t_row SELECT n FROM c"),
                  0)
            << sqlca.sql_err_text();
        EXPECT_EQ(sqlca.commit(), 0);
        rt::dw::ParseResult parsed = rt::dw::parse_syntax(
            "release 9;\ndatawindow(units=0 )\ndetail(height=76 )\n"
            "table(column=(type=long name=n dbname=\"t_row.n\" ) retrieve=\"SELECT n FROM t_row ORDER BY n\" )\n");
        EXPECT_TRUE(parsed.ok());
        engine.set_definition(std::move(*parsed.definition), "d_rows");
        engine.set_trans_object(&sqlca);
    }
    ~ProgressDialogTest() override {
        // The connection closes before its database file is removed.
        sqlca.disconnect();
        std::error_code ec;
        // With the error code passed in, a failed removal is not thrown out of the destructor.
        std::filesystem::remove_all(dir, ec);
    }

    std::filesystem::path dir;
    // Declared before the engine, which is given a pointer to it, so it is destroyed after the
    // engine.
    rt::Transaction sqlca;
    rt::dw::Engine engine;
};

TEST_F(ProgressDialogTest, ItsCancelButtonStopsARetrieveThatKeepsTheRowsRead) {
    rt::set_long_work_timing({0, 0, 1});
    QString title, label, told;
    bool modal = false;
    long done_when_cancelled = -1;
    int reports = 0;
    // At the tenth report the person presses 取消 on the dialog that shows.
    std::function<void()> watch = [&] {
        auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        // The count goes up only when a progress dialog is in front; until the tenth such look,
        // the function posts itself again and leaves.
        if (dialog == nullptr || ++reports < 10) {
            QTimer::singleShot(0, watch);
            return;
        }
        title = dialog->windowTitle();
        label = dialog->labelText();
        modal = dialog->isVisible() && dialog->isModal();
        const QImage picture = dialog->grab().toImage();
        EXPECT_FALSE(picture.isNull());
        QDir().mkpath(QStringLiteral(VQ_RENDER_DIR));
        picture.save(QStringLiteral(VQ_RENDER_DIR "/progress_dialog.png"));
        QPushButton* cancel = nullptr;
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8("取消"))
                cancel = b;
        // A failed assertion leaves only this lambda, not the test.
        ASSERT_NE(cancel, nullptr);
        // Takes the first word after the full-width colon: a label ending in "：3 / 8 页" would give
        // 3.
        done_when_cancelled = label.section(QString::fromUtf8("："), 1).section(' ', 0, 0).toLong();
        QTest::mouseClick(cancel, Qt::LeftButton);
        // Then the box that says what was kept.
        QTimer::singleShot(0, [&] {
            // The retrieve has not returned yet: the box it shows is waiting for its answer.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            told = box->text();
            // Without this click the box would go on waiting, and retrieve with it.
            box->defaultButton()->click();
        });
    };
    // Posted before the retrieve, since the call blocks until the work has ended or been
    // cancelled.
    QTimer::singleShot(0, watch);
    const long count = engine.retrieve();

    EXPECT_EQ(title, QString::fromUtf8("正在读取数据"));
    EXPECT_TRUE(label.startsWith(QString::fromUtf8("正在读取数据："))) << label.toStdString();
    EXPECT_TRUE(modal);
    // A label that could not be read gives 0, which would leave the range checks below without
    // meaning.
    ASSERT_GT(done_when_cancelled, 0);
    // The report after the one shown says the cancel: one row more may have been read.
    EXPECT_GE(count, done_when_cancelled);
    EXPECT_LE(count, done_when_cancelled + 1);
    EXPECT_LT(count, 2000);
    EXPECT_EQ(engine.row_count(), count);
    // The last row kept must hold its own number: after 10 rows, row 10 holds 10.
    EXPECT_EQ(engine.item(count, "n"), rt::Value(static_cast<std::int32_t>(count)));
    EXPECT_EQ(told, QString::fromUtf8("已取消读取，列表中是取消之前读取的 ") + QString::number(count) +
                        QString::fromUtf8(" 行。"));
    EXPECT_EQ(front.progress_dialogs().shown(), nullptr) << "the dialog went with the work";
}

TEST_F(ProgressDialogTest, AWorkWithATotalShowsItsBar) {
    rt::set_long_work_timing({0, 0, 1});
    int value = -1, maximum = -1;
    QString label;
    {
        rt::LongWork work(gbk("正在打印"), gbk("页"));
        work.step(3, 8);
        QProgressDialog* dialog = front.progress_dialogs().shown();
        ASSERT_NE(dialog, nullptr);
        // The values are copied out here because the dialog is destroyed when the work ends with
        // this block.
        value = dialog->value();
        maximum = dialog->maximum();
        label = dialog->labelText();
    }
    EXPECT_EQ(value, 3);
    EXPECT_EQ(maximum, 8);
    EXPECT_EQ(label, QString::fromUtf8("正在打印：3 / 8 页"));
    EXPECT_EQ(front.progress_dialogs().shown(), nullptr);
}

} // namespace
