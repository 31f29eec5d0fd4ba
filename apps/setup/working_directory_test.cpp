// Set-up of the working directory with the built driver and engine: everything made on a fresh
// folder (settings with generated credentials for the owner only, a demo database the driver
// connects to), nothing changed on the next run, and a database without its settings left alone;
// every picture the windows name drawn under that name, and a workshop's own pictures kept.

#include "apps/setup/working_directory.h"

#include "runtime/core/encoding.h"
#include "runtime/sql/transaction.h"
#include "runtime/test/gbk_printing.h"

#include "database/sqlite_backend.h"
#include "tools/gen_pictures/pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Checks the set-up against real folders, giving each fixture test its own temporary root that is
// removed afterwards. Tests run either the whole set-up, with the driver and engine named by build
// macros, or the picture step alone, then compare the files, the log text and the error text.
// Running a step a second time on the same folder is the main device: an empty log and unchanged
// files show that existing pieces were kept. The helpers read files back as raw bytes and work out
// expected paths separately from the code under test.
bool is_credential(const std::string& text, std::size_t length) {
    if (text.size() != length)
        return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// The host file for a picture's name as the windows write it, in the exact case they use.
fs::path picture_path(const fs::path& dir, std::string name) {
    if (name.rfind(".\\", 0) == 0)
        name.erase(0, 2);
    for (char& c : name)
        if (c == '\\')
            c = '/';
    return dir / name;
}

// Reads four bytes as a little-endian number, starting from the highest: 40 01 00 00 in hex gives
// 0x140, which is 320. The caller makes sure that at + 3 lies inside the string.
std::uint32_t u32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(s[at + static_cast<std::size_t>(i)]);
    return v;
}

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string, so tests that need the file check its existence or a non-empty content.
std::string file_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class SetupTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vqcare_setup_XXXXXX").string();
        // mkdtemp fills in the X's and creates the folder, so tests never share a root.
        m_root = ::mkdtemp(pattern.data());
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    // Replaces `log` with the output of this run alone, which lets a test call it twice and judge
    // the second run by itself.
    bool set_up(const fs::path& dir, std::string& log, std::string& error) {
        std::ostringstream out;
        const bool done = vqcare::set_up_working_directory(dir, {VQ_DRIVER_FILE, VQ_ENGINE_FILE}, out, error);
        log = out.str();
        return done;
    }

    fs::path m_root;
};

TEST(Credentials, LowerCaseLettersAndDigitsOfTheGivenLength) {
    const std::string a = vqcare::random_credential(31);
    const std::string b = vqcare::random_credential(31);
    EXPECT_TRUE(is_credential(a, 31)) << a;
    // Two draws of 31 characters from an alphabet of 36 practically never agree, so equal values
    // would mean the generator repeats itself.
    EXPECT_NE(a, b);
    const auto settings = vqcare::new_settings();
    ASSERT_TRUE(settings.has_value());
    // The 17 characters are the fixed "vq" and 15 random ones; the prefix passes the same
    // character check.
    EXPECT_TRUE(is_credential(settings->database_user, 17));
    EXPECT_TRUE(is_credential(settings->database_password, 31));
    EXPECT_LE(settings->operator_id.size(), 8u);
}

TEST_F(SetupTest, AFreshFolderGetsEverythingAndTheNextRunChangesNothing) {
    // The folder does not exist yet and has a space in its name, so the path must survive both the
    // engine's argument list and the connect string below.
    const fs::path dir = m_root / "work shop";
    std::string log, error;
    ASSERT_TRUE(set_up(dir, log, error)) << error;

    EXPECT_TRUE(fs::is_regular_file(dir / "win32" / "dbodbc8.dll"));
    EXPECT_TRUE(fs::is_regular_file(dir / "win32" / "dbeng8.EXE"));
    EXPECT_TRUE(fs::is_regular_file(dir / "pics" / "wtb_save.bmp"));
    EXPECT_TRUE(fs::is_regular_file(dir / "resvqpic" / "win" / "grgallry.bmp"));
    const fs::path settings_file = dir / "vqcare.ini";
    // Masking with perms::all leaves the nine read, write and execute bits; the result must be
    // exactly 0600.
    EXPECT_EQ(fs::status(settings_file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    const auto settings = shell::read_settings(settings_file);
    ASSERT_TRUE(settings.has_value());
    EXPECT_TRUE(is_credential(settings->database_user, 17));
    EXPECT_TRUE(is_credential(settings->database_password, 31));
    EXPECT_FALSE(settings->support_contact.empty());
    // The log may say that credentials were generated but must not contain the password itself.
    EXPECT_EQ(log.find(settings->database_password), std::string::npos);

    // The engine made the database with the settings' user, and the demo shop is in it.
    rt::Transaction sqlca;
    // Connecting with the user and password read back from the settings file proves that the file
    // and the database agree.
    sqlca.set_backend(std::make_shared<db::SqliteBackend>());
    sqlca.set_dbms("odbc");
    sqlca.set_dbparm("connectstring='databasefile=" + (dir / "autodsn100.db").string() +
                     ";uid=" + settings->database_user + ";pwd=" + settings->database_password + "'");
    ASSERT_EQ(sqlca.connect(), 0) << rt::test::utf8(sqlca.sql_err_text());
    std::int32_t orders = 0;
    ASSERT_EQ(sqlca.select_into("select count(*) from VQ_kvrp_wtd_repair_main", {}, {orders}), 0);
    // A database that was created but never filled would fail here.
    EXPECT_GT(orders, 100);
    sqlca.disconnect();

    // The state is recorded after the connection is closed, so that only the second set-up could
    // account for a difference.
    const std::string settings_before = file_text(settings_file);
    const auto database_time = fs::last_write_time(dir / "autodsn100.db");
    ASSERT_TRUE(set_up(dir, log, error)) << error;
    // Each step logs only when it does something, so an empty log means nothing was installed,
    // generated, filled or drawn.
    EXPECT_EQ(log, "");
    EXPECT_EQ(file_text(settings_file), settings_before);
    EXPECT_EQ(fs::last_write_time(dir / "autodsn100.db"), database_time);
}

TEST_F(SetupTest, EveryPictureIsDrawnUnderItsNameAndAWorkshopsOwnIsKept) {
    const fs::path dir = m_root / "work";
    std::ostringstream log;
    std::string error;
    ASSERT_TRUE(vqcare::install_pictures(dir, log, error)) << error;
    const auto all = pictures::workshop_pictures();
    // The logged count equals the list's size only if no two names lead to the same file, since a
    // picture whose file already exists is skipped and not counted.
    EXPECT_EQ(log.str(), "drew " + std::to_string(all.size()) + " pictures into " + dir.string() + "\n");
    for (const pictures::Picture& p : all) {
        const fs::path file = picture_path(dir, p.name);
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        const std::string bytes = file_text(file);
        EXPECT_EQ(bytes, p.file()) << file;
        if (p.format == pictures::Format::Bmp) {
            // A BMP starts with a 14-byte file header and a 40-byte information header, 54 bytes
            // together; the size check keeps the fixed offsets below in range.
            ASSERT_GE(bytes.size(), 54u);
            EXPECT_EQ(bytes.substr(0, 2), "BM");
            EXPECT_EQ(u32(bytes, 18), static_cast<std::uint32_t>(p.image.width())) << file;
            // The height is stored as a signed number, and a positive one means that the rows run
            // from the bottom up.
            EXPECT_EQ(u32(bytes, 22), static_cast<std::uint32_t>(p.image.height())) << file;
            // Offset 28 holds the low byte of the bits per pixel.
            EXPECT_EQ(bytes[28], 24);
        } else {
            EXPECT_EQ(bytes.substr(0, 6), "GIF89a");
        }
    }
    // Pictures are written under a ".part" name and then renamed, so none may remain after a
    // successful run.
    EXPECT_FALSE(fs::exists(dir / "pics" / "wtb_save.bmp.part"));

    // The workshop's own save button, and its own print glyph under another case in a folder of
    // another case: both stay, and nothing else is drawn again.
    std::ofstream(dir / "pics" / "wtb_save.bmp", std::ios::binary | std::ios::trunc) << "the shop's own";
    fs::remove(dir / "bmp" / "u_print.bmp");
    fs::rename(dir / "bmp", dir / "BMP");
    std::ofstream(dir / "BMP" / "U_Print.BMP", std::ios::binary) << "the shop's print";
    // The stream still holds the first run's line and would otherwise append to it.
    log.str("");
    ASSERT_TRUE(vqcare::install_pictures(dir, log, error)) << error;
    EXPECT_EQ(log.str(), "");
    EXPECT_EQ(file_text(dir / "pics" / "wtb_save.bmp"), "the shop's own");
    EXPECT_EQ(file_text(dir / "BMP" / "U_Print.BMP"), "the shop's print");
    // A lookup that missed the renamed folder would have created a second one in lower case beside
    // it.
    EXPECT_FALSE(fs::exists(dir / "bmp"));

    // A picture that went is drawn again alone.
    fs::remove(dir / "resvqpic" / "win" / "grgallry.bmp");
    // The previous run logged nothing, so the stream is still empty and needs no clearing.
    ASSERT_TRUE(vqcare::install_pictures(dir, log, error)) << error;
    EXPECT_EQ(log.str(), "drew 1 pictures into " + dir.string() + "\n");
    EXPECT_TRUE(fs::is_regular_file(dir / "resvqpic" / "win" / "grgallry.bmp"));
}

TEST_F(SetupTest, APictureThatCannotBeWrittenIsReported) {
    const fs::path dir = m_root / "work";
    fs::create_directories(dir);
    // A plain file with the folder's name makes creating the directories below it fail, and the
    // reported path contains that name.
    std::ofstream(dir / "resvqpic") << "a file where the folder belongs";
    std::ostringstream log;
    std::string error;
    EXPECT_FALSE(vqcare::install_pictures(dir, log, error));
    EXPECT_NE(error.find("resvqpic"), std::string::npos) << error;
}

TEST_F(SetupTest, AMissingPieceIsMadeAgainAlone) {
    const fs::path dir = m_root / "work";
    std::string log, error;
    ASSERT_TRUE(set_up(dir, log, error)) << error;
    const std::string settings_before = file_text(dir / "vqcare.ini");
    // Only the engine program goes; the database stays, so the second run copies the program
    // without creating or filling anything again.
    fs::remove(dir / "win32" / "dbeng8.EXE");
    ASSERT_TRUE(set_up(dir, log, error)) << error;
    EXPECT_TRUE(fs::is_regular_file(dir / "win32" / "dbeng8.EXE"));
    EXPECT_EQ(file_text(dir / "vqcare.ini"), settings_before);
}

TEST_F(SetupTest, ADatabaseWithoutItsSettingsIsLeftAlone) {
    const fs::path dir = m_root / "work";
    fs::create_directories(dir);
    // The content is not a real database, which is enough because the refusal depends only on
    // which files exist.
    std::ofstream(dir / "autodsn100.db") << "the shop's data";
    std::string log, error;
    EXPECT_FALSE(set_up(dir, log, error));
    EXPECT_NE(error.find("password is unknown"), std::string::npos) << error;
    // No settings may be generated on refusal: the new password would not fit the old database,
    // and the next run would take the pair as complete.
    EXPECT_FALSE(fs::exists(dir / "vqcare.ini"));
    EXPECT_EQ(file_text(dir / "autodsn100.db"), "the shop's data");
}

} // namespace
