// The login: what the settings file proposes, and the operator globals it sets, the operator id
// cut to its byte limit without splitting a character.

#include "host/login.h"

#include "host/host_test_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Tests reading and applying apart: read_login works on real files, and apply_login on the globals
// the fixture declares. Each test creates a directory named after the process id and removes it at
// the end, so test processes running side by side do not share files.
class LoginTest : public host::test::HostTest {
protected:
    LoginTest() {
        dir = fs::temp_directory_path() / ("vqhost_login_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    ~LoginTest() override { fs::remove_all(dir); }
    fs::path write(const std::string& utf8) {
        const fs::path file = dir / "vqcare.ini";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned. Binary mode keeps the line ends as given.
        std::ofstream(file, std::ios::binary) << utf8;
        return file;
    }
    std::string global(const char* name) { return runtime.globals().get(name).as<std::string>(); }

    fs::path dir;
};

TEST_F(LoginTest, ReadsTheOperatorAndShopTitleAsGbk) {
    // The u8 literals stay UTF-8 whatever the execution character set; the cast is needed because
    // their type is char8_t. The lines also cover a comment, names that are not read, blanks
    // around "=" and a CRLF end.
    const fs::path file = write(reinterpret_cast<const char*>(
        u8"# made at set-up\n"
        u8"product_title=车间客户关怀 V1\n"
        u8"database_password=secret\n"
        u8"operator_id = 0001\r\n"
        u8"operator_name=管理员\n"
        u8"staff_code=A007\n"
        u8"shop_title=某某汽车服务有限公司\n"
        u8"no equals sign here\n"));
    const host::Login login = host::read_login(file);
    // These plain literals match only when the execution character set is GBK, the encoding
    // read_login returns.
    EXPECT_EQ(login, (host::Login{"0001", "管理员", "A007", "某某汽车服务有限公司"}));
}

TEST_F(LoginTest, MissingFileProposesNobody) {
    EXPECT_EQ(host::read_login(dir / "missing.ini"), host::Login{});
}

TEST_F(LoginTest, SetsTheOperatorGlobalsWithTheIdCutToEightBytes) {
    // The ids lie around the eight-byte limit: six digits and a double-byte character end exactly
    // at 8 and stay whole.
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
    rt::Runtime runtime;
    host::apply_login(host::Login{"0001", "管理员", "A1", "店"});
    // Applying a login must not create the global as a side effect.
    EXPECT_FALSE(runtime.globals().has("gs_operid"));
}

} // namespace
