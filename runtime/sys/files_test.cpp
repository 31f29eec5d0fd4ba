/*
 * Runs the path mapping, the current directory and the whole-file writes against a real folder
 * tree under /tmp. The fixture builds a fresh tree for each test and makes it the process's
 * current directory, on which the relative paths in the cases depend. That directory belongs to
 * the whole process, so these tests cannot run side by side in threads of one process. The files
 * hold a single byte, since the lookups judge only names and kinds.
 */
#include "runtime/sys/files.h"

#include "runtime/core/encoding.h"
#include "runtime/test/gbk_printing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A working directory laid out as an installed workstation, made current for the test.
class WorkingDirectory : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/files_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_previous = fs::current_path();
        touch("win32/dbodbc8.dll");
        touch("win32/dbeng8.EXE");
        // Host names are spelled in UTF-8 through u8 literals, whose char8_t type needs the cast;
        // the paths handed to rt are GBK.
        touch(reinterpret_cast<const char*>(u8"图片/车.bmp"));
        touch(reinterpret_cast<const char*>(u8"誠.txt")); // 誠 is D5 5C in GBK
        // These two names differ only in case, so the tree needs a case-sensitive file system;
        // elsewhere the second touch would reopen the first file.
        touch("bmp/Logo.BMP");
        touch("bmp/logo.bmp");
        fs::current_path(m_dir);
    }
    void TearDown() override {
        // Leave the folder before deleting it: otherwise the process would stand in a removed
        // directory and the next SetUp could not read the current path.
        fs::current_path(m_previous);
        fs::remove_all(m_dir);
    }
    void touch(const std::string& utf8_path) {
        fs::create_directories((m_dir / utf8_path).parent_path());
        std::ofstream(m_dir / utf8_path) << "x";
    }

    fs::path m_dir;
    fs::path m_previous;
};

TEST_F(WorkingDirectory, FileExistsWithWindowsPaths) {
    const std::string here = rt::current_directory();
    const struct {
        std::string path;
        bool exists;
    } cases[] = {
        {"win32\\dbodbc8.dll", true},
        {".\\win32\\dbodbc8.dll", true},
        {"\\win32\\dbodbc8.dll", true},
        {here + "\\win32\\dbodbc8.dll", true},
        {here + "\\win32\\dbeng8.EXE", true},
        {"win32/dbeng8.EXE", true},
        {"WIN32\\DBENG8.EXE", true},
        {"Win32\\DbOdbc8.DLL", true},
        {"图片\\车.bmp", true},
        {"誠.txt", true},
        {"win32\\..\\win32\\dbodbc8.dll", true},
        {"win32", false}, // a folder is not a file
        {"win32\\dbodbc9.dll", false},
        {"win33\\dbodbc8.dll", false},
        {"win32\\dbodbc8.dll\\x", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rt::test::utf8(c.path));
        EXPECT_EQ(rt::file_exists(c.path), c.exists);
    }
}

TEST_F(WorkingDirectory, HostPathPrefersTheExactName) {
    EXPECT_EQ(rt::host_path("bmp\\logo.bmp"), m_dir / "bmp/logo.bmp");
    EXPECT_EQ(rt::host_path("bmp\\Logo.BMP"), m_dir / "bmp/Logo.BMP");
    // Two entries match without case: the first in byte order, whatever the folder's order.
    EXPECT_EQ(rt::host_path("BMP\\LOGO.bmp"), m_dir / "bmp/Logo.BMP");
    // WIN32 is matched to win32, but "new" matches nothing there, so it and File.txt keep their
    // spelling.
    EXPECT_EQ(rt::host_path("WIN32\\new\\File.txt"), m_dir / "win32/new/File.txt");
    EXPECT_EQ(rt::host_path("/abs\\Dir"), fs::path("/abs/Dir"));
}

TEST_F(WorkingDirectory, CurrentDirectoryIsTheHostPathAsGbk) {
    EXPECT_EQ(rt::current_directory(), m_dir.native());

    ASSERT_EQ(rt::change_directory("WIN32"), 1);
    EXPECT_EQ(rt::current_directory(), (m_dir / "win32").native());
    EXPECT_TRUE(rt::file_exists("dbodbc8.dll"));
    EXPECT_EQ(rt::change_directory(".."), 1);

    ASSERT_EQ(rt::change_directory("图片"), 1);
    EXPECT_EQ(rt::current_directory(), rt::utf8_to_gbk((m_dir / reinterpret_cast<const char*>(u8"图片")).native()));
    EXPECT_EQ(rt::change_directory(rt::utf8_to_gbk(m_dir.native())), 1);

    // A refused change must not move the process; the last check of this test confirms that after
    // all three.
    EXPECT_EQ(rt::change_directory("missing"), -1);
    EXPECT_EQ(rt::change_directory("win32\\dbodbc8.dll"), -1);
    EXPECT_EQ(rt::change_directory(""), -1);
    EXPECT_EQ(rt::current_directory(), m_dir.native());
}

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Only the files a test made: no partial file left beside them.
std::vector<std::string> entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(WorkingDirectory, AWholeFileReplacesTheOldOneOnlyWhenComplete) {
    const fs::path out = m_dir / "out";
    fs::create_directories(out);
    ASSERT_TRUE(rt::write_whole_file(out / "a.csv", "first"));
    ASSERT_TRUE(rt::write_whole_file(out / "a.csv", "second"));
    EXPECT_EQ(read_all(out / "a.csv"), "second");

    // A place that cannot take the file: a folder of that name stays, nothing is left beside it.
    fs::create_directories(out / "taken.csv" / "inner");
    // The partial file is written in full here; only the rename onto a folder fails, and
    // put_in_place then removes the partial file.
    EXPECT_FALSE(rt::write_whole_file(out / "taken.csv", "bytes"));
    EXPECT_TRUE(fs::is_directory(out / "taken.csv"));
    // A folder that does not exist.
    EXPECT_FALSE(rt::write_whole_file(out / "missing" / "b.csv", "bytes"));
    EXPECT_EQ(entries(out), (std::vector<std::string>{"a.csv", "taken.csv"}));
    EXPECT_EQ(read_all(out / "a.csv"), "second");
}

} // namespace
