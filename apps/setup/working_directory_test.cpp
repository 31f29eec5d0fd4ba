// Set-up of the working directory with the built driver and engine: everything made on a fresh
// folder (settings with generated credentials for the owner only, a demo database the driver
// connects to), nothing changed on the next run, and a database without its settings left alone;
// every picture the windows name drawn under that name, and a workshop's own pictures kept.

#include "apps/setup/working_directory.h"

#include "runtime/core/encoding.h"
#include "runtime/sql/transaction.h"
#include "runtime/test/gbk_printing.h"

#include "database/dialect.h"
#include "database/sqlite_backend.h"
#include "tools/gen_pictures/pictures.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <ctime>

namespace {

namespace fs = std::filesystem;

// The length counts bytes, and the ranges take ASCII letters and digits alone. An empty text,
// which random_credential gives when it cannot read its source, fails here for every length but 0.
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
    // One leading ".\" goes first: ".\pics\a.bmp" becomes "pics\a.bmp" here and "pics/a.bmp" after
    // the loop below. A name without the prefix is left as it is.
    if (name.rfind(".\\", 0) == 0)
        name.erase(0, 2);
    // On this platform a backslash is an ordinary character of a file name, so without the change
    // the whole name would stand for one oddly named file in `dir` itself.
    for (char& c : name)
        if (c == '\\')
            c = '/';
    return dir / name;
}

// Reads four bytes at `at` as a little-endian number, highest byte first: 2c 01 00 00 gives 0x12c,
// 300. The caller must make sure that at + 4 does not pass the end of `s`.
std::uint32_t u32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(s[at + static_cast<std::size_t>(i)]);
    return v;
}

// Reads the bytes as they are, with no line-end change. A file that cannot be opened gives "", the
// same as an empty one, so a test that must tell them apart checks for the file as well.
std::string file_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The permission bits without the file type, with set-id and sticky bits kept, so that a stray one
// shows in a comparison with 0600. A path that cannot be examined gives 0, which matches none of
// the modes expected here.
unsigned mode_of(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 0u;
}

// True while the process of that id runs (a zombie has ended).
bool running(pid_t pid) {
    // When the process is gone and reaped there is no such file; the loop then reads no line and
    // the answer is false.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("State:", 0) == 0) {
            // The line looks like "State:", a tab, "S (sleeping)". The search starts at 6, just
            // behind the colon, and stops at the state letter. A stopped process (T) counts as
            // running, which the kill test relies on while it holds the engine.
            const std::size_t at = line.find_first_not_of(" \t", 6);
            return at != std::string::npos && line[at] != 'Z' && line[at] != 'X';
        }
    }
    return false;
}

// A running process whose command line names `text`, other than this one; 0 when there is none.
pid_t process_naming(const std::string& text) {
    std::error_code ec;
    // Both the opening and each step report through `ec` instead of throwing, and an error ends
    // the walk with the answer 0.
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Entries such as "self" or "meminfo" are no process ids, and std::stoi would throw on
        // them.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = std::stoi(name);
        if (pid == ::getpid())
            continue;
        // Read plainly: the process may end meanwhile.
        std::string args;
        // An open that fails leaves fd at -1; the read loop and the close are then skipped, `args`
        // stays empty and the process does not match.
        const int fd = ::open((it->path() / "cmdline").c_str(), O_RDONLY | O_CLOEXEC);
        char buffer[4096];
        // The arguments in cmdline are separated by NUL bytes, so each piece is appended with its
        // length, not as a C string. A text with a blank is found within one argument, but not one
        // that runs across two.
        for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            args.append(buffer, static_cast<std::size_t>(n));
        if (fd >= 0)
            ::close(fd);
        if (args.find(text) != std::string::npos && running(pid))
            return pid;
    }
    return 0;
}

class SetupTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique letters over the XXXXXX in place, so it needs a writable
        // string that it can change. Each test thus works in a new folder of its own, made with
        // mode 0700.
        std::string pattern = (fs::temp_directory_path() / "vqcare_setup_XXXXXX").string();
        m_root = ::mkdtemp(pattern.data());
    }
    void TearDown() override {
        // The form with an error code does not throw for a file system error, so a folder that
        // cannot be removed does not turn a passed test into a failed one.
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    bool set_up(const fs::path& dir, std::string& log, std::string& error, vqcare::SetupOptions options = {}) {
        std::ostringstream out;
        // The error is cleared and the log replaced at each call, so that what a test reads
        // afterwards belongs to the latest run alone. The checks for an empty log on a second run
        // depend on this.
        error.clear();
        const bool done =
            vqcare::set_up_working_directory(dir, {VQ_DRIVER_FILE, VQ_ENGINE_FILE}, out, error, options);
        log = out.str();
        return done;
    }

    fs::path m_root;
};

TEST(Credentials, LowerCaseLettersAndDigitsOfTheGivenLength) {
    const std::string a = vqcare::random_credential(31);
    const std::string b = vqcare::random_credential(31);
    EXPECT_TRUE(is_credential(a, 31)) << a;
    // With 36 signs in 31 places there are about 1.8e48 possible texts, so two equal draws mean a
    // generator that repeats itself, not chance.
    EXPECT_NE(a, b);
    const auto settings = vqcare::new_settings();
    ASSERT_TRUE(settings.has_value());
    EXPECT_TRUE(is_credential(settings->database_user, 17));
    EXPECT_TRUE(is_credential(settings->database_password, 31));
}

TEST_F(SetupTest, AFreshFolderGetsEverythingAndTheNextRunChangesNothing) {
    // The blank in the folder's name is deliberate: the path has to come whole through the start
    // of the engine and through the connect string used below.
    const fs::path dir = m_root / "work shop";
    std::string log, error;
    ASSERT_TRUE(set_up(dir, log, error)) << error;

    EXPECT_TRUE(fs::is_regular_file(dir / "win32" / "dbodbc8.dll"));
    EXPECT_TRUE(fs::is_regular_file(dir / "win32" / "dbeng8.EXE"));
    EXPECT_TRUE(fs::is_regular_file(dir / "pics" / "wtb_save.bmp"));
    EXPECT_TRUE(fs::is_regular_file(dir / "resvqpic" / "win" / "grgallry.bmp"));
    const fs::path settings_file = dir / "vqcare.ini";
    // The customers, the registry and the credentials are the owner's alone.
    EXPECT_EQ(mode_of(dir), 0700u);
    EXPECT_EQ(mode_of(settings_file), 0600u);
    EXPECT_EQ(mode_of(dir / "autodsn100.db"), 0600u);
    // The first two are the names under which set-up builds a file before it is put in place. The
    // -wal file is SQLite's write-ahead log; were it left, part of the data could still be outside
    // the database file.
    for (const char* leftover : {"autodsn100.db.new", "vqcare.ini.new", "autodsn100.db-wal"})
        EXPECT_FALSE(fs::exists(dir / leftover)) << leftover;
    const auto settings = shell::read_settings(settings_file);
    ASSERT_TRUE(settings.has_value());
    EXPECT_TRUE(is_credential(settings->database_user, 17));
    EXPECT_TRUE(is_credential(settings->database_password, 31));
    EXPECT_FALSE(settings->support_contact.empty());
    EXPECT_EQ(log.find(settings->database_password), std::string::npos);

    // The engine made the database with the settings' user, and the demo shop is in it.
    rt::Transaction sqlca;
    sqlca.set_backend(std::make_shared<db::SqliteBackend>());
    sqlca.set_dbms("odbc");
    // The connect string stands between single quotes and its parts are split at semicolons. This
    // is why path_problem refuses both signs in a folder's path.
    sqlca.set_dbparm("connectstring='databasefile=" + (dir / "autodsn100.db").string() +
                     ";uid=" + settings->database_user + ";pwd=" + settings->database_password + "'");
    ASSERT_EQ(sqlca.connect(), 0) << rt::test::utf8(sqlca.sql_err_text());
    std::int32_t orders = 0;
    ASSERT_EQ(sqlca.select_into("select count(*) from VQ_kvrp_wtd_repair_main", {}, {orders}), 0);
    EXPECT_GT(orders, 100);
    // One operator, who may audit and sets a password at the first login.
    std::int32_t operators = 0, auditors = 0, without_password = 0;
    // The sums are taken over the rows of operator 0001. As the count must be 1, a sum of 1 says
    // that this very row has the right set and no value in mm.
    ASSERT_EQ(sqlca.select_into("select count(*), sum(sh_right), sum(case when mm is null then 1 else 0 end) "
                                "from BA_kvrp_czy_info where czy_id = '0001'",
                                {}, {operators, auditors, without_password}),
              0);
    EXPECT_EQ(operators, 1);
    EXPECT_EQ(auditors, 1);
    EXPECT_EQ(without_password, 1);
    // The connection is closed before the file's time is read, so that none of its own work on the
    // file can fall between the two readings compared below.
    sqlca.disconnect();

    const std::string settings_before = file_text(settings_file);
    const auto database_time = fs::last_write_time(dir / "autodsn100.db");
    ASSERT_TRUE(set_up(dir, log, error)) << error;
    // An empty log says that no step was taken; the comparisons after it show that nothing was
    // changed in silence either.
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
    // The folder did not exist before, so every picture was lacking and the number reported must
    // be the size of the whole list.
    EXPECT_EQ(log.str(), "drew " + std::to_string(all.size()) + " pictures into " + dir.string() + "\n");
    for (const pictures::Picture& p : all) {
        const fs::path file = picture_path(dir, p.name);
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        const std::string bytes = file_text(file);
        EXPECT_EQ(bytes, p.file()) << file;
        if (p.format == pictures::Format::Bmp) {
            // A BMP file starts with a 14-byte file header and a 40-byte info header, 54 in all.
            // This check must stop the test when it fails, since the reads at 18, 22 and 28 would
            // pass the end of a shorter file.
            ASSERT_GE(bytes.size(), 54u);
            EXPECT_EQ(bytes.substr(0, 2), "BM");
            EXPECT_EQ(u32(bytes, 18), static_cast<std::uint32_t>(p.image.width())) << file;
            // A positive height in a BMP means rows stored from the bottom up. A top-down picture
            // carries a negative height and would not compare equal here.
            EXPECT_EQ(u32(bytes, 22), static_cast<std::uint32_t>(p.image.height())) << file;
            EXPECT_EQ(bytes[28], 24);
        } else {
            EXPECT_EQ(bytes.substr(0, 6), "GIF89a");
        }
    }
    EXPECT_FALSE(fs::exists(dir / "pics" / "wtb_save.bmp.part"));

    // The workshop's own save button, and its own print glyph under another case in a folder of
    // another case: both stay, and nothing else is drawn again.
    std::ofstream(dir / "pics" / "wtb_save.bmp", std::ios::binary | std::ios::trunc) << "the shop's own";
    // The drawn glyph goes first, while the folder still has its old name; otherwise it would lie
    // beside U_Print.BMP and be the one found.
    fs::remove(dir / "bmp" / "u_print.bmp");
    fs::rename(dir / "bmp", dir / "BMP");
    std::ofstream(dir / "BMP" / "U_Print.BMP", std::ios::binary) << "the shop's print";
    // The stream collects across calls, so the first report must be emptied out for the next
    // comparison to see the second run alone.
    log.str("");
    ASSERT_TRUE(vqcare::install_pictures(dir, log, error)) << error;
    EXPECT_EQ(log.str(), "");
    EXPECT_EQ(file_text(dir / "pics" / "wtb_save.bmp"), "the shop's own");
    EXPECT_EQ(file_text(dir / "BMP" / "U_Print.BMP"), "the shop's print");
    // A lookup that minded the case would have made a second folder "bmp" beside "BMP" and drawn
    // the glyphs again.
    EXPECT_FALSE(fs::exists(dir / "bmp"));

    // A picture that went is drawn again alone.
    fs::remove(dir / "resvqpic" / "win" / "grgallry.bmp");
    ASSERT_TRUE(vqcare::install_pictures(dir, log, error)) << error;
    // The log was still empty from the run before, so the whole text can be compared. The message
    // has one wording for every number, hence "1 pictures".
    EXPECT_EQ(log.str(), "drew 1 pictures into " + dir.string() + "\n");
    EXPECT_TRUE(fs::is_regular_file(dir / "resvqpic" / "win" / "grgallry.bmp"));
}

TEST_F(SetupTest, APictureThatCannotBeWrittenIsReported) {
    const fs::path dir = m_root / "work";
    fs::create_directories(dir);
    // A plain file in the folder's place makes the write fail for every user. Taking away
    // permissions would not stop a test that runs as root.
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
    fs::remove(dir / "win32" / "dbeng8.EXE");
    ASSERT_TRUE(set_up(dir, log, error)) << error;
    EXPECT_TRUE(fs::is_regular_file(dir / "win32" / "dbeng8.EXE"));
    // Settings written anew would carry new credentials, and the database made under the old ones
    // would no longer match them.
    EXPECT_EQ(file_text(dir / "vqcare.ini"), settings_before);
}

TEST_F(SetupTest, ADatabaseWithoutItsSettingsIsLeftAlone) {
    const fs::path dir = m_root / "work";
    fs::create_directories(dir);
    std::ofstream(dir / "autodsn100.db") << "the shop's data";
    std::string log, error;
    EXPECT_FALSE(set_up(dir, log, error));
    EXPECT_NE(error.find("password is unknown"), std::string::npos) << error;
    // A settings file made here would be worse than none: the next start would find both files and
    // take the fresh credentials for those of the database.
    EXPECT_FALSE(fs::exists(dir / "vqcare.ini"));
    EXPECT_EQ(file_text(dir / "autodsn100.db"), "the shop's data");
}

TEST_F(SetupTest, AMissingDatabaseIsReportedAndMadeOnlyWhenAskedFor) {
    const fs::path dir = m_root / "work";
    std::string log, error;
    ASSERT_TRUE(set_up(dir, log, error)) << error;
    const std::string settings_before = file_text(dir / "vqcare.ini");
    // The settings file stays, and that is what tells this case from a first set-up, where a
    // missing database is simply made.
    fs::remove(dir / "autodsn100.db");

    EXPECT_FALSE(set_up(dir, log, error));
    EXPECT_NE(error.find("the database " + (dir / "autodsn100.db").string() + " is missing"), std::string::npos)
        << error;
    EXPECT_NE(error.find("--demo-shop"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "autodsn100.db"));
    EXPECT_FALSE(fs::exists(dir / "autodsn100.db.new"));

    ASSERT_TRUE(set_up(dir, log, error, {.demo_shop = true})) << error;
    EXPECT_NE(log.find("filled " + (dir / "autodsn100.db").string() + " with the demo shop"), std::string::npos) << log;
    EXPECT_EQ(file_text(dir / "vqcare.ini"), settings_before) << "the credentials stay";
    EXPECT_EQ(mode_of(dir / "autodsn100.db"), 0600u);

    // Asked for over a database that is there: refused, and the shop's data stays.
    const auto database_time = fs::last_write_time(dir / "autodsn100.db");
    // The option fills a gap and never replaces: with the database in place the call fails, and
    // the unchanged time shows the file was not written.
    EXPECT_FALSE(set_up(dir, log, error, {.demo_shop = true}));
    EXPECT_NE(error.find("exists"), std::string::npos) << error;
    EXPECT_EQ(fs::last_write_time(dir / "autodsn100.db"), database_time);
}

// A desk working on the server: its settings name the server, and no file of its own is needed
// or made.
TEST_F(SetupTest, ADeskOnTheServerNeedsNoDatabaseFile) {
    const fs::path dir = m_root / "work";
    std::string log, error;
    ASSERT_TRUE(set_up(dir, log, error)) << error;
    fs::remove(dir / "autodsn100.db");
    {
        std::string text = file_text(dir / "vqcare.ini");
        // The line break in the search text makes sure the key is there with no value yet.
        const std::size_t at = text.find("database_server=\n");
        ASSERT_NE(at, std::string::npos) << text;
        // "database_server=" is 16 characters long, so the server lands between the equals sign
        // and the line break, and the other lines stay as they were.
        text.insert(at + 16, "care@db.shop:5432/workshop");
        std::ofstream(dir / "vqcare.ini", std::ios::binary | std::ios::trunc) << text;
    }
    const std::string settings_before = file_text(dir / "vqcare.ini");

    // The database file is missing as in the test before, where set-up failed; the server named in
    // the settings is the one difference that lets it succeed.
    EXPECT_TRUE(set_up(dir, log, error)) << error;
    EXPECT_FALSE(fs::exists(dir / "autodsn100.db"));
    EXPECT_TRUE(fs::is_regular_file(dir / "win32" / "dbeng8.EXE"));

    // A demo shop is made on the server, not in a file the desk would never open.
    EXPECT_FALSE(set_up(dir, log, error, {.demo_shop = true}));
    EXPECT_NE(error.find("--create-server --demo-shop"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "autodsn100.db"));
    EXPECT_EQ(file_text(dir / "vqcare.ini"), settings_before);
}

TEST_F(SetupTest, WiderModesFoundAreNarrowedAndSaidOnce) {
    const fs::path dir = m_root / "work";
    std::string log, error;
    ASSERT_TRUE(set_up(dir, log, error)) << error;
    std::ofstream(dir / "registry.txt") << "# registry\n";
    // The modes are set outright, so the wide state does not depend on the umask under which the
    // test runs.
    for (const char* file : {"autodsn100.db", "registry.txt", "vqcare.ini"})
        ::chmod((dir / file).c_str(), 0644);
    ::chmod(dir.c_str(), 0755);

    ASSERT_TRUE(set_up(dir, log, error)) << error;
    EXPECT_NE(log.find("made " + dir.string() + " private to its owner (mode 0755 to 0700)"), std::string::npos) << log;
    for (const char* file : {"autodsn100.db", "registry.txt", "vqcare.ini"}) {
        EXPECT_EQ(mode_of(dir / file), 0600u) << file;
        EXPECT_NE(log.find("made " + (dir / file).string() + " private to its owner (mode 0644 to 0600)"),
                  std::string::npos)
            << log;
    }
    EXPECT_EQ(mode_of(dir), 0700u);
    // The second run left the narrow modes behind, so the third has nothing to narrow and nothing
    // to report.
    ASSERT_TRUE(set_up(dir, log, error)) << error;
    EXPECT_EQ(log, "") << "said once";
}

TEST_F(SetupTest, WhatCannotServeAsTheWorkingDirectoryIsNamed) {
    // The folder and the expected piece of the message are UTF-8 literals, whose type in C++20 is
    // char8_t; the casts below hand the same bytes on as plain char.
    struct Case {
        const char* name;
        const char8_t* folder;
        const char8_t* said;
    };
    const Case cases[] = {
        {"an emoji", u8"车间😀", u8"'😀' (U+1F600), which has no GBK form"},
        {"a letter with no GBK form", u8"taller ñ", u8"'ñ' (U+00F1)"},
        {"a double quote", u8"a\"b", u8"'\"' (U+0022)"},
        {"a backslash", u8"a\\b", u8"'\\' (U+005C)"},
        {"a single quote", u8"shop's", u8"''' (U+0027)"},
        {"a semicolon", u8"a;b", u8"';' (U+003B)"},
        {"bytes that are not UTF-8", reinterpret_cast<const char8_t*>("a\xff"), u8"is not UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = m_root / reinterpret_cast<const char*>(c.folder);
        std::string log, error;
        EXPECT_FALSE(set_up(dir, log, error));
        EXPECT_NE(error.find(reinterpret_cast<const char*>(c.said)), std::string::npos) << error;
        // The path is judged before the first step, so a refused folder is not even created.
        EXPECT_FALSE(fs::exists(dir)) << "nothing is made";
    }
    // Chinese, blanks and the other signs a folder name usually holds work.
    EXPECT_EQ(vqcare::path_problem(m_root / reinterpret_cast<const char*>(u8"某某汽修 (总店)-2024_#1 €")), "");

    // A settings file, registry file or database that is a folder, and a settings file without
    // credentials, each say what they are.
    const fs::path dir = m_root / "work";
    std::string log, error;
    ASSERT_TRUE(set_up(dir, log, error)) << error;
    const std::string settings = file_text(dir / "vqcare.ini");
    // Opening with trunc leaves an empty file: it is there and can be read, but holds no
    // credentials, which is a different refusal from a missing one.
    std::ofstream(dir / "vqcare.ini", std::ios::trunc).flush();
    EXPECT_FALSE(set_up(dir, log, error));
    EXPECT_NE(error.find("names no database user and password"), std::string::npos) << error;
    fs::remove(dir / "vqcare.ini");
    fs::create_directory(dir / "vqcare.ini");
    EXPECT_FALSE(set_up(dir, log, error));
    EXPECT_NE(error.find("the settings file " + (dir / "vqcare.ini").string() + " is a folder"), std::string::npos)
        << error;
    fs::remove(dir / "vqcare.ini");
    // The good settings must be back before the registry is tried, or the error would still be
    // about the settings file.
    std::ofstream(dir / "vqcare.ini") << settings;
    fs::create_directory(dir / "registry.txt");
    EXPECT_FALSE(set_up(dir, log, error));
    EXPECT_NE(error.find("the registry file " + (dir / "registry.txt").string() + " is a folder"), std::string::npos)
        << error;
}

// A first set-up killed part-way, while its engine runs and later while the demo shop is written:
// the engine ends with it, no database stands in its place, and the next set-up starts afresh.
TEST_F(SetupTest, AKilledFirstSetUpLeavesNothingALaterStartWouldUse) {
    for (const bool during_engine : {true, false}) {
        SCOPED_TRACE(during_engine ? "killed while the engine makes the database" : "killed while it is filled");
        const fs::path dir = m_root / (during_engine ? "work1" : "work2");
        const fs::path building = dir / "autodsn100.db.new";
        bool killed = false;
        // The chosen moment is short and may be missed, so up to 20 fresh attempts are made, each
        // from an empty place.
        for (int attempt = 0; attempt < 20 && !killed; ++attempt) {
            std::error_code ec;
            fs::remove_all(dir, ec);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                std::ostringstream out;
                std::string error;
                vqcare::set_up_working_directory(dir, {VQ_DRIVER_FILE, VQ_ENGINE_FILE}, out, error);
                // The child is a copy of the test program. It must end here, without running exit
                // handlers or destructors, or it would go on with the tests and clear away the
                // folder its parent is still using.
                std::_Exit(0);
            }
            pid_t engine = 0;
            const std::time_t until = std::time(nullptr) + 30;
            while (std::time(nullptr) < until) {
                if (during_engine) {
                    // Once it has begun the file, held where it is, so that it cannot finish
                    // before its parent is killed.
                    engine = process_naming(building.string());
                    if (engine != 0 && fs::exists(building, ec) && ::kill(engine, SIGSTOP) == 0)
                        break;
                    // A process found but not yet held must not be remembered, since a value other
                    // than 0 later means an engine that was stopped and has to be seen ending.
                    engine = 0;
                } else if (fs::exists(building, ec) && fs::file_size(building, ec) > 0 &&
                           process_naming(building.string()) == 0) {
                    // The file has content and no process names it any more: the engine is done,
                    // and set-up itself is at work on the file, still under its building name.
                    break;
                }
                if (::waitpid(child, nullptr, WNOHANG) == child)
                    break;
            }
            ::kill(child, SIGKILL);
            int status = 0;
            // Two cases lead to another attempt: the child was already collected in the loop
            // above, so this wait fails, or it ended by itself and not by a signal.
            if (::waitpid(child, &status, 0) != child || !WIFSIGNALED(status))
                continue; // the set-up ended before the chosen moment: again
            killed = true;
            if (engine != 0) {
                // Waits up to 200 times 10 ms, two seconds. The engine is still stopped, so it
                // cannot notice by itself that its parent is gone; a SIGKILL, however, ends a
                // stopped process too.
                for (int wait = 0; wait < 200 && running(engine); ++wait)
                    ::usleep(10000);
                EXPECT_FALSE(running(engine)) << "the engine outlived the set-up that started it";
                ::kill(engine, SIGKILL);
            }
        }
        ASSERT_TRUE(killed) << "the set-up never reached the chosen moment";
        EXPECT_FALSE(fs::exists(dir / "autodsn100.db"));
        EXPECT_FALSE(fs::exists(dir / "vqcare.ini"));

        std::string log, error;
        // Set-up runs over whatever the killed one left, without any clearing by the test.
        ASSERT_TRUE(set_up(dir, log, error)) << error;
        EXPECT_FALSE(fs::exists(building));
        sqlite3* db = nullptr;
        // Opened straight through SQLite and read-only, so that the look at the tables needs no
        // credentials and cannot repair or alter what set-up left.
        ASSERT_EQ(sqlite3_open_v2((dir / "autodsn100.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        db::install_dialect(db);
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "select count(*) from BA_kvrp_czy_info", -1, &stmt, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(stmt, 0), 1) << "the demo shop is complete";
        // The statement goes before the connection: sqlite3_close refuses to close while one is
        // still open.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
}

TEST_F(SetupTest, ASetUpKilledBetweenItsLastTwoStepsIsFinished) {
    const fs::path dir = m_root / "work";
    std::string log, error;
    ASSERT_TRUE(set_up(dir, log, error)) << error;
    const std::string settings = file_text(dir / "vqcare.ini");
    // This is the state between the last two steps: the database is in its place and the settings
    // still have their building name. The database thus goes first and the settings file last.
    fs::rename(dir / "vqcare.ini", dir / "vqcare.ini.new");
    ASSERT_TRUE(set_up(dir, log, error)) << error;
    EXPECT_NE(log.find("finished the interrupted set-up"), std::string::npos) << log;
    // Unlike a database with no settings at all, this one has its password in the .new file. The
    // same text must come back, as new credentials would not fit the database.
    EXPECT_EQ(file_text(dir / "vqcare.ini"), settings);
    EXPECT_FALSE(fs::exists(dir / "vqcare.ini.new"));
}

} // namespace
