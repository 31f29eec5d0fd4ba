// The settings file: written and read back with its Chinese texts, readable by its owner only,
// and refused when it cannot be read.

#include "shell/settings.h"

#include "runtime/core/encoding.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Each test works in a new directory, made in SetUp and removed with its contents in TearDown, so
// no files carry over between tests. One test goes through write_settings and checks the file's
// mode, its bytes and the values read back. The other uses write_text to put raw text in place
// without the writer, then checks which texts read_settings accepts.
class SettingsTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable string.
        std::string pattern = (fs::temp_directory_path() / "vqmain_settings_XXXXXX").string();
        m_dir = ::mkdtemp(pattern.data());
        m_file = m_dir / shell::settings_file_name;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    void write_text(const std::string& utf8) { std::ofstream(m_file, std::ios::binary) << utf8; }

    fs::path m_dir;
    fs::path m_file;
};

TEST_F(SettingsTest, WrittenForItsOwnerOnlyAndReadBack) {
    shell::Settings s;
    s.product_title = "汽修厂客户服务系统 V20170207";
    s.support_contact = "400-123-4567，QQ:12345";
    s.shop_title = "示范汽车维修厂";
    s.web_service = "http://localhost/vqcare/";
    s.database_user = "vqabcdefghijklmno";
    s.database_password = "abcdefghijklmnopqrstuvwxyz01234";
    ::umask(0); // the file's mode must not depend on the umask
    ASSERT_TRUE(shell::write_settings(m_file, s));
    ::umask(022);
    // With a umask of 0 nothing is masked off, so exactly owner read and write must come from
    // write_settings itself.
    EXPECT_EQ(fs::status(m_file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(shell::read_settings(m_file), s);

    // On disk the texts are UTF-8, so a person can read and edit the file.
    std::ifstream in(m_file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The literal is GBK like the values in memory, so it is converted before the search in the
    // raw bytes.
    EXPECT_NE(text.find(rt::gbk_to_utf8("shop_title=示范汽车维修厂")), std::string::npos);

    // Writing again replaces the file whole.
    s.shop_title = "前台";
    ASSERT_TRUE(shell::write_settings(m_file, s));
    EXPECT_EQ(shell::read_settings(m_file)->shop_title, "前台");
    // The rename moved the temporary file onto the target, so its own name is gone.
    EXPECT_FALSE(fs::exists(m_file.string() + ".tmp"));
}

TEST_F(SettingsTest, EditedFilesAndUnreadableOnes) {
    struct Case {
        const char* name;
        std::string utf8;
        bool readable;
    };
    // Each readable case sets database_user to vq1, which the loop checks; the first also covers
    // spaces around "=" and a "\r" at the line end.
    const Case cases[] = {
        {"comments, blanks and unknown names", "# made by hand\n\n  database_user = vq1 \r\nnew_name=x\n", true},
        {"a line without a value", "database_user\n", false},
        {"not UTF-8", "shop_title=\xff\xfe\n", false},
        {"the operator an older file named, which is the login's now", "database_user=vq1\noperator_id=0001\n", true},
    };
    // SCOPED_TRACE adds the case's name to a failure message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_text(c.utf8);
        const auto read = shell::read_settings(m_file);
        ASSERT_EQ(read.has_value(), c.readable);
        if (read) {
            EXPECT_EQ(read->database_user, "vq1");
        }
    }
    EXPECT_FALSE(shell::read_settings(m_dir / "missing.ini").has_value());
    fs::create_directory(m_dir / "folder.ini");
    EXPECT_FALSE(shell::read_settings(m_dir / "folder.ini").has_value()) << "a folder is no settings file";
    // The temporary file goes beside the target, so a missing directory already fails the open and
    // the write returns false.
    EXPECT_FALSE(shell::write_settings(m_dir / "no such folder" / "x.ini", shell::Settings{}));
}

} // namespace
