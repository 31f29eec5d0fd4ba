// The login: the operators of the database and their stored password hashes, the login window
// with its first password and its three tries, the login without a window, the operator globals
// (the id cut to its byte limit without splitting a character) and the audit right they carry.

#include "host/login.h"

#include "host/host_database_test_fixture.h"
#include "host/w_public_window.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/static_text.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Tests the login from its parts up to the whole: the settings file and globals first, then the
// window worked by a scripted person, then password_login and the audit check. LoginTest gives its
// tests a temporary folder; LoginWindowTest seeds one operator without a password and one with a
// known hash. In the window tests, log_in registers the person's actions and then calls
// current_login, which runs them while the window is open. The boxes recorded by `front` show what
// the operator was told, so tests clear them between steps.
class LoginTest : public host::test::HostTest {
protected:
    LoginTest() {
        // The process id keeps test programs that run at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("vqhost_login_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    ~LoginTest() override { fs::remove_all(dir); }
    fs::path write(const std::string& utf8) {
        const fs::path file = dir / "vqcare.ini";
        // Binary mode keeps the "\r\n" of the test text as written. The temporary stream closes at
        // the end of the statement, so the file is complete when its path is returned.
        std::ofstream(file, std::ios::binary) << utf8;
        return file;
    }
    std::string global(const char* name) { return runtime.globals().get(name).as<std::string>(); }

    fs::path dir;
};

TEST_F(LoginTest, TheShopTitleComesFromTheSettingsFileAsGbk) {
    // The u8 literals are UTF-8 whatever encoding ordinary literals have; the expected title below
    // is an ordinary literal and has to be GBK. The lines also cover a comment, other keys, blanks
    // around the equals sign, a carriage return and a line without an equals sign.
    const fs::path file = write(reinterpret_cast<const char*>(
        u8"# made at set-up\n"
        u8"product_title=车间客户关怀 V1\n"
        u8"operator_name=管理员\n"
        u8"shop_title = 某某汽车服务有限公司\r\n"
        u8"no equals sign here\n"));
    EXPECT_EQ(host::read_shop_title(file), "某某汽车服务有限公司");
    EXPECT_EQ(host::read_shop_title(dir / "missing.ini"), "");
    EXPECT_EQ(host::read_shop_title(dir), "") << "a folder is no settings file";
}

TEST_F(LoginTest, SetsTheOperatorGlobalsWithTheIdCutToEightBytes) {
    // The Chinese character takes two bytes in GBK: after six digits it ends exactly at byte 8 and
    // stays, after seven it would end at byte 9 and is dropped whole.
    const struct {
        const char* id;
        const char* expected;
    } cases[] = {
        {"0001", "0001"},
        {"12345678", "12345678"},
        {"123456789", "12345678"},
        {"1234567张", "1234567"}, // the character would end past the eighth byte
        {"123456张", "123456张"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        host::apply_login(host::Login{c.id, "管理员", "a01", "某某汽修"});
        EXPECT_EQ(global("gs_operid"), c.expected);
        EXPECT_EQ(global("gs_opername"), "管理员");
        EXPECT_EQ(global("g_ry_code"), "a01");
        EXPECT_EQ(global("gs_zgs"), "某某汽修");
        EXPECT_EQ(global("gs_gs"), "某某汽修");
    }
}

TEST(LoginWithoutGlobals, UndeclaredGlobalsAreLeftAlone) {
    // A bare runtime, in which the operator globals are not declared.
    rt::Runtime runtime;
    host::apply_login(host::Login{"0001", "管理员", "A1", "店"});
    EXPECT_FALSE(runtime.globals().has("gs_operid"));
    // The login is kept in a static, not in the runtime, so it would otherwise carry over into the
    // next test.
    host::log_out();
}

class LoginWindowTest : public host::test::HostDatabaseTest {
protected:
    void SetUp() override {
        HostDatabaseTest::SetUp();
        // Message boxes the test has no script for get their default answer and are still
        // recorded.
        front.set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
        // Lowers the hashing work for speed. The setting is shared by the whole process, so
        // TearDown puts the default back.
        host::set_password_cost(db::quick_password_cost);
        // No mm is given, so it is null and check_operator answers NoPasswordYet. This operator
        // may audit; the second one has a password and may not.
        run("insert into BA_kvrp_czy_info (czy_id, czy_name, ry_code, sh_right) values ('0001', '管理员', 'A01', 1)");
        run("insert into BA_kvrp_czy_info (czy_id, czy_name, ry_code, sh_right, mm) values ('0002', '前台', 'B02', 0, :mm)",
            {rt::Value(db::hash_password("qiantai-pw", db::quick_password_cost))});
        // Committed because a failed set_first_password rolls back, which would otherwise take
        // these rows with it.
        ASSERT_EQ(sqlca->commit(), 0);
        // Earlier tests in the same process may have left an operator or a source behind.
        host::log_out();
        host::set_login_source(nullptr); // the window
    }
    void TearDown() override {
        host::set_password_cost(db::password_cost);
        HostDatabaseTest::TearDown();
    }

    // One opening of the login window, in which `person` acts; what the login answered.
    std::optional<host::Login> log_in(std::function<void(host::w_login&)> person) {
        // Registered first, because current_login does not return until the window has closed.
        driver.on_modal<host::w_login>("w_login", std::move(person));
        return host::current_login();
    }
    // One try at the window. It does not fill the confirm field, so tests that set a first
    // password type there themselves.
    void enter(host::w_login& w, const char* id, const char* password) {
        driver.type(*w.sle_operator, id);
        driver.type(*w.sle_password, password);
        driver.click(*w.cb_ok);
    }
    std::string stored_hash(const char* id) {
        rt::Value mm;
        EXPECT_EQ(sqlca->select_into("select mm from BA_kvrp_czy_info where czy_id = :id", {rt::Value(id)}, {mm}), 0);
        // A null hash is returned as an empty string, which stands for "no password yet".
        return mm.is_null() ? std::string() : mm.as<std::string>();
    }
    std::vector<std::string> box_texts() const {
        std::vector<std::string> texts;
        for (const rt::MessageBoxRecord& box : front.boxes())
            texts.push_back(box.request.text);
        return texts;
    }
};

TEST_F(LoginWindowTest, TheFirstOperatorSetsAPasswordAtTheFirstLoginAndLogsInWithItLater) {
    const auto first = log_in([&](host::w_login& w) {
        EXPECT_TRUE(w.sle_password->is_password());
        EXPECT_FALSE(w.sle_confirm->is_visible());
        // An empty password is enough here: the missing hash is noticed before the password is
        // looked at.
        enter(w, "0001", "");
        // No password yet: the window asks for one, twice.
        EXPECT_TRUE(w.sle_confirm->is_visible());
        EXPECT_TRUE(w.sle_confirm->is_password());
        EXPECT_NE(w.st_hint->text().find("还没有密码"), std::string::npos);
        // Five bytes, one under the minimum, and the same in both fields, because the window
        // compares the two before the length is checked.
        driver.type(*w.sle_password, "abc12");
        driver.type(*w.sle_confirm, "abc12");
        driver.click(*w.cb_ok); // too short
        driver.type(*w.sle_password, "abc123");
        driver.type(*w.sle_confirm, "abc124");
        driver.click(*w.cb_ok); // not the same twice
        driver.type(*w.sle_password, "abc123");
        driver.type(*w.sle_confirm, "abc123");
        driver.click(*w.cb_ok);
    });
    ASSERT_TRUE(first.has_value());
    // The empty fourth field is the shop title: the test expects no title from the settings file
    // of the current directory.
    EXPECT_EQ(*first, (host::Login{"0001", "管理员", "A01", "", true}));
    EXPECT_EQ(box_texts(), (std::vector<std::string>{"密码至少要6位！", "两次输入的密码不一致，请重新输入！"}));
    const std::string hash = stored_hash("0001");
    EXPECT_TRUE(db::is_password_hash(hash)) << hash;
    EXPECT_TRUE(db::verify_password("abc123", hash));
    // The stored text must not contain the password itself.
    EXPECT_EQ(hash.find("abc123"), std::string::npos);

    // Drops the two messages from above, so that the last check covers the second login alone.
    front.clear();
    // A set password is asked for once only: the login closes the window at once.
    const auto again = log_in([&](host::w_login& w) { enter(w, "0001", "abc123"); });
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->operator_name, "管理员");
    EXPECT_TRUE(front.boxes().empty());
}

// The password typed before the window knew it was the first one stays: the confirm field comes
// up with the focus, and the same password typed there logs in.
TEST_F(LoginWindowTest, AFirstPasswordTypedBeforeTheConfirmFieldShowsIsKept) {
    const auto login = log_in([&](host::w_login& w) {
        enter(w, "0001", "abc123");
        ASSERT_TRUE(w.sle_confirm->is_visible());
        EXPECT_EQ(w.sle_password->text(), "abc123");
        // The focus goes to the confirm field because the password field is already filled; with
        // an empty password it would go there first.
        EXPECT_EQ(w.focused(), w.sle_confirm);
        driver.type(*w.sle_confirm, "abc123");
        driver.click(*w.cb_ok);
    });
    ASSERT_TRUE(login.has_value());
    EXPECT_TRUE(front.boxes().empty());
    EXPECT_TRUE(db::verify_password("abc123", stored_hash("0001")));
}

TEST_F(LoginWindowTest, ThreeFailedTriesEndTheStartWithoutSayingWhichPartWasWrong) {
    const auto login = log_in([&](host::w_login& w) {
        enter(w, "0002", "wrong-pw");
        enter(w, "0099", "qiantai-pw"); // no such operator: the same answer
        // Read between tries, while the window is still open; the third failure closes it.
        EXPECT_EQ(w.failed_tries(), 2);
        // An empty password is an ordinary wrong one for an operator who has a hash, so it counts
        // as the third try.
        enter(w, "0002", "");
    });
    EXPECT_FALSE(login.has_value());
    EXPECT_EQ(box_texts(), (std::vector<std::string>{"操作员编号或密码错误！还可以再试2次。",
                                                     "操作员编号或密码错误！还可以再试1次。",
                                                     "操作员编号或密码错误3次，系统将终止运行！"}));

    // A right password on a later try logs in; 取消 logs nobody in.
    front.clear();
    // A new window starts counting at zero, so the three failures before do not matter.
    const auto second = log_in([&](host::w_login& w) {
        enter(w, "0002", "wrong-pw");
        enter(w, "0002", "qiantai-pw");
    });
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(*second, (host::Login{"0002", "前台", "B02", "", false}));
    EXPECT_FALSE(log_in([&](host::w_login& w) { driver.click(*w.cb_cancel); }).has_value());
}

TEST_F(LoginWindowTest, WithoutAWindowTheSameChecksHold) {
    struct Case {
        const char* name;
        const char* id;
        const char* password;
        bool logged_in;
        // Null where no message box is expected.
        const char* box;
    };
    // The order matters, as the cases share one database. The short password must leave 0001
    // without one, "first-pw" then sets it, and the last two cases depend on that.
    const Case cases[] = {
        {"the right password", "0002", "qiantai-pw", true, nullptr},
        {"a wrong one", "0002", "qiantai", false, "操作员编号或密码错误，系统将终止运行！"},
        {"an unknown operator", "0003", "qiantai-pw", false, "操作员编号或密码错误，系统将终止运行！"},
        {"a first password too short", "0001", "12345", false, "密码至少要6位！"},
        {"a first password", "0001", "first-pw", true, nullptr},
        {"the first password again", "0001", "first-pw", true, nullptr},
        {"another one after it", "0001", "other-pw", false, "操作员编号或密码错误，系统将终止运行！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        front.clear();
        // password_login only builds the source; the second pair of parentheses runs the login.
        const auto login = host::password_login(c.id, c.password)();
        EXPECT_EQ(login.has_value(), c.logged_in);
        EXPECT_EQ(box_texts(), c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
    }
}

// The ancestor's audit check answers for the operator logged in.
TEST_F(LoginWindowTest, OnlyAnOperatorWithTheRightMayAudit) {
    // A minimal descendant, registered only so that the inherited audit check can be called on an
    // open window.
    classes([](rt::Library& lib) { lib.add_class<host::w_public_window>("w_audit_card", "w_public_window"); });
    driver.open("w_audit_card");
    auto& w = driver.window_as<host::w_public_window>("w_audit_card");

    EXPECT_EQ(w.wf_check_check_right(), 0) << "nobody logged in";
    // Dereferencing the result relies on this login succeeding, which the seeded hash of 0002
    // provides.
    host::apply_login(*host::password_login("0002", "qiantai-pw")());
    EXPECT_EQ(w.wf_check_check_right(), 0);
    // One box from the check with nobody logged in and one from the check for 0002; index 1 is the
    // second.
    ASSERT_EQ(front.boxes().size(), 2u);
    EXPECT_EQ(front.boxes()[1].request.title, "提示");
    EXPECT_EQ(front.boxes()[1].request.text, "无审核权限");

    front.clear();
    // 0001 has no password at the start of this test, so this call sets "first-pw" and logs in
    // with it. The operator applied last replaces 0002.
    host::apply_login(*host::password_login("0001", "first-pw")());
    EXPECT_EQ(w.wf_check_check_right(), 1);
    EXPECT_TRUE(front.boxes().empty());
}

} // namespace
