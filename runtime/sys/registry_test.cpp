/*
 * Runs the registry against real files in a temporary folder that the fixture makes for each test.
 * Most tests write through one registry object and read back through a second one opened on the
 * same path, so a value can only arrive by way of the file. Others look at the file's bytes
 * directly, or plant contents and expect the load to be refused. The last test goes through the
 * shared application registry and the free functions, so it closes that registry again before it
 * ends.
 */
#include "runtime/sys/registry.h"

#include "runtime/test/gbk_printing.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr auto reg_sz = rt::RegistryType::String;

constexpr const char* driver_list = "HKEY_LOCAL_MACHINE\\Software\\ODBC\\ODBCINST.INI\\ODBCDRIVER";
constexpr const char* driver_key = "HKEY_LOCAL_MACHINE\\Software\\ODBC\\ODBCINST.INI\\Adaptive Server Anywhere 8.0";
constexpr const char* source_list = "HKEY_LOCAL_MACHINE\\Software\\ODBC\\ODBC.INI\\ODBC Data Sources";
constexpr const char* app_path_key =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\autodsn100";
// The mixed casing matters: tests search the file for this exact spelling and reach the same key
// through other casings.
constexpr const char* source_key = "HKEY_current_user\\software\\odbc\\odbc.ini\\autodsn100";

// Only the folder is created here, not the file, so a test's first open meets a path where nothing
// exists and has to succeed as an empty registry.
class RegistryFile : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, which is why this is a writable array and not a
        // pointer to a literal. If it fails, the fatal assertion leaves m_dir empty and GoogleTest
        // skips the test body.
        char pattern[] = "/tmp/registry_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_file = m_dir / "registry.txt";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Reads the raw bytes; a file that cannot be opened gives an empty string.
    std::string file_text() const {
        std::ifstream in(m_file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // registry opens the file. Earlier contents are replaced.
    void write_file(const std::string& utf8) const { std::ofstream(m_file, std::ios::binary) << utf8; }

    fs::path m_dir;
    fs::path m_file;
};

// The start-up writes of the application, read back from a second registry opened on the same
// file.
TEST_F(RegistryFile, StartUpValuesPersistAcrossReopen) {
    const std::string location = "/srv/维修 店";
    const std::string driver = location + "\\win32\\dbodbc8.dll";
    const struct {
        const char* key;
        const char* name;
        std::string value;
    } writes[] = {
        {driver_list, "Adaptive Server Anywhere 8.0", "Installed"},
        {driver_key, "Driver", driver},
        {driver_key, "Setup", driver},
        {source_list, "autodsn100", "Adaptive Server Anywhere 8.0"},
        {app_path_key, "Path", location},
        {source_key, "driver", driver},
        {source_key, "start", location + "\\win32\\dbeng8.EXE -Q -c 8m"},
        {source_key, "autostop", "yes"},
        {source_key, "DataBaseFile", location + "\\autodsn100.db"},
        {source_key, "DataBaseName", "autodsn100"},
    };
    {
        // The inner scope destroys this registry before the file is examined, so nothing checked
        // below can depend on its memory.
        rt::Registry registry;
        ASSERT_TRUE(registry.open(m_file));
        for (const auto& w : writes) {
            SCOPED_TRACE(w.name);
            EXPECT_EQ(registry.set(w.key, w.name, reg_sz, w.value), 1);
        }
    }
    // No temporary sibling may be left beside the file once the writes are done.
    EXPECT_FALSE(fs::exists(m_dir / "registry.txt.tmp"));
    // Keys as written, Chinese as UTF-8 on disk.
    const std::string text = file_text();
    EXPECT_NE(text.find("[HKEY_current_user\\software\\odbc\\odbc.ini\\autodsn100]"), std::string::npos);
    EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\Software\\ODBC\\ODBCINST.INI\\ODBCDRIVER]"), std::string::npos);
    // The u8 prefix fixes these bytes as UTF-8 whatever charset ordinary literals use; the cast is
    // needed because find takes plain char.
    EXPECT_NE(text.find(reinterpret_cast<const char*>(u8"/srv/维修 店")), std::string::npos);

    rt::Registry reopened;
    ASSERT_TRUE(reopened.open(m_file));
    for (const auto& w : writes) {
        SCOPED_TRACE(w.name);
        // Comparing the whole RegistryValue checks that the type survives the file as well as the
        // data.
        EXPECT_EQ(reopened.value(w.key, w.name), (rt::RegistryValue{reg_sz, w.value}));
    }
    // No value was set on this key itself: it exists because keys below it do.
    EXPECT_TRUE(reopened.has_key("HKEY_LOCAL_MACHINE\\Software\\ODBC"));
}

TEST_F(RegistryFile, NamesCompareWithoutCaseAndKeepTheirFirstSpelling) {
    rt::Registry registry;
    ASSERT_TRUE(registry.open(m_file));
    EXPECT_EQ(registry.set(source_key, "driver", reg_sz, "old"), 1);
    // Every part differs in case from the line before, yet it is the same value, so this replaces
    // "old" instead of adding a second entry.
    EXPECT_EQ(registry.set("HKEY_CURRENT_USER\\Software\\ODBC\\ODBC.INI\\AUTODSN100", "DRIVER", reg_sz, "new"), 1);
    EXPECT_EQ(registry.value("hkey_current_user\\SOFTWARE\\odbc\\Odbc.Ini\\autodsn100", "Driver")->data, "new");
    EXPECT_FALSE(registry.value(source_key, "driver2"));
    // The hive is part of the key: the same path under the other hive finds nothing.
    EXPECT_FALSE(registry.value("HKEY_LOCAL_MACHINE\\software\\odbc\\odbc.ini\\autodsn100", "driver"));

    const std::string text = file_text();
    EXPECT_NE(text.find("[HKEY_current_user\\software\\odbc\\odbc.ini\\autodsn100]\n\"driver\"=string:\"new\""),
              std::string::npos)
        << text;
    // The second write's spelling must not reach the file; the key keeps the one it was created
    // with.
    EXPECT_EQ(text.find("AUTODSN100"), std::string::npos);
}

TEST_F(RegistryFile, DoubleByteNamesAreKeptWhole) {
    rt::Registry registry;
    ASSERT_TRUE(registry.open(m_file));
    // 誠 is D5 5C: its trail byte is a backslash and must not split the key.
    const std::string key = "HKEY_CURRENT_USER\\software\\誠\\子";
    EXPECT_EQ(registry.set(key, "名", reg_sz, "值"), 1);
    EXPECT_TRUE(registry.has_key("HKEY_CURRENT_USER\\software\\誠"));
    // A split at the 5C byte would leave a key named by the lone lead byte D5, so finding one
    // would show the character had been cut.
    EXPECT_FALSE(registry.has_key("HKEY_CURRENT_USER\\software\\\xD5"));
    // 癆 (B0 41) and 癮 (B0 61) differ only in a trail byte that looks like a letter: two names.
    EXPECT_EQ(registry.set("HKEY_CURRENT_USER\\k", "\xB0\x41", reg_sz, "upper trail"), 1);
    // Byte-wise case folding would turn 41 into 61 and make this overwrite the value written just
    // before.
    EXPECT_EQ(registry.set("HKEY_CURRENT_USER\\k", "\xB0\x61", reg_sz, "lower trail"), 1);
    EXPECT_EQ(registry.value("HKEY_CURRENT_USER\\k", "\xB0\x41")->data, "upper trail");

    rt::Registry reopened;
    ASSERT_TRUE(reopened.open(m_file));
    EXPECT_EQ(reopened.value(key, "名")->data, "值");
    EXPECT_EQ(reopened.value("HKEY_CURRENT_USER\\k", "\xB0\x61")->data, "lower trail");
}

TEST_F(RegistryFile, AnyBytesRoundTrip) {
    // Each text strains the file format: line ends, quotes, brackets, blanks at the edge, an empty
    // value, and bytes that are not complete GBK characters. The file uses percent escapes, so a
    // literal percent must be escaped too; otherwise "%41 stays" would come back as "A stays".
    const std::string values[] = {
        "line 1\r\nline 2\n",  "tab\there", "quote \" and 100%", "%41 stays", "cut \xD6", "\x80\xFF",
        "trailing space ",     "",          "\xA1\xA1 full-width space", "]=[\"",
    };
    {
        rt::Registry registry;
        ASSERT_TRUE(registry.open(m_file));
        for (std::size_t i = 0; i < std::size(values); ++i)
            ASSERT_EQ(registry.set("HKEY_CURRENT_USER\\odd] key", "v" + std::to_string(i), reg_sz, values[i]), 1);
        // The empty name is a value name like the others, and it must not be confused with a
        // missing one.
        ASSERT_EQ(registry.set("HKEY_CURRENT_USER\\odd] key", "", reg_sz, "default value"), 1);
    }
    rt::Registry reopened;
    ASSERT_TRUE(reopened.open(m_file));
    for (std::size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(rt::test::utf8(values[i]));
        EXPECT_EQ(reopened.value("HKEY_CURRENT_USER\\odd] key", "v" + std::to_string(i))->data, values[i]);
    }
    EXPECT_EQ(reopened.value("HKEY_CURRENT_USER\\odd] key", "")->data, "default value");
}

TEST_F(RegistryFile, KeysOutsideTheHivesAreRefused) {
    rt::Registry registry;
    ASSERT_TRUE(registry.open(m_file));
    // In order: no key, no hive, a hive that is not supported, an empty part in the middle, a
    // trailing backslash and a leading backslash.
    for (const char* key : {"", "Software\\ODBC", "HKEY_CLASSES_ROOT\\x", "HKEY_LOCAL_MACHINE\\\\x",
                            "HKEY_LOCAL_MACHINE\\x\\", "\\HKEY_LOCAL_MACHINE\\x"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(registry.set(key, "n", reg_sz, "v"), -1);
    }
    EXPECT_EQ(registry.set("HKEY_LOCAL_MACHINE", "n", reg_sz, "v"), 1); // the hive itself holds values
    EXPECT_EQ(registry.value("hkey_local_machine", "N")->data, "v");
}

TEST_F(RegistryFile, FailingPrefixRefusesWritesBelowIt) {
    rt::Registry registry;
    ASSERT_TRUE(registry.open(m_file));
    ASSERT_EQ(registry.set(source_key, "driver", reg_sz, "before"), 1);
    // The prefix is given in another casing than source_key, so the match has to ignore case as
    // key lookup does.
    registry.fail_writes_under("hkey_current_user\\SOFTWARE\\odbc\\odbc.ini\\autodsn100");

    EXPECT_EQ(registry.set(source_key, "driver", reg_sz, "after"), -1);
    EXPECT_EQ(registry.set(std::string(source_key) + "\\sub", "x", reg_sz, "y"), -1);
    // A refused write changes nothing in memory either: the old value stays, and the key below is
    // not created.
    EXPECT_EQ(registry.value(source_key, "driver")->data, "before");
    EXPECT_FALSE(registry.has_key(std::string(source_key) + "\\sub"));
    // Whole parts: a sibling whose name only begins the same way is written.
    EXPECT_EQ(registry.set("HKEY_current_user\\software\\odbc\\odbc.ini\\autodsn1000", "x", reg_sz, "y"), 1);
    EXPECT_EQ(registry.set(driver_list, "x", reg_sz, "y"), 1);

    // A hive alone also works as a prefix and covers the keys beneath it.
    registry.fail_writes_under("HKEY_LOCAL_MACHINE");
    EXPECT_EQ(registry.set(app_path_key, "Path", reg_sz, "/x"), -1);

    registry.clear_write_failures();
    EXPECT_EQ(registry.set(source_key, "driver", reg_sz, "after"), 1);
    EXPECT_EQ(registry.set(app_path_key, "Path", reg_sz, "/x"), 1);

    rt::Registry reopened;
    ASSERT_TRUE(reopened.open(m_file));
    EXPECT_EQ(reopened.value(source_key, "driver")->data, "after");
}

// A file that cannot be written fails the write and leaves the registry as it was.
TEST_F(RegistryFile, UnwritableFileFailsTheWrite) {
    rt::Registry registry;
    // Opening succeeds although the folder is missing, since an absent file counts as an empty
    // registry; the trouble only shows when a write needs the file.
    ASSERT_TRUE(registry.open(m_dir / "missing folder" / "registry.txt"));
    EXPECT_EQ(registry.set(source_key, "driver", reg_sz, "x"), -1);
    EXPECT_FALSE(registry.value(source_key, "driver"));
    EXPECT_FALSE(registry.has_key(source_key));
}

TEST_F(RegistryFile, DamagedFileLoadsNothingAndIsKept) {
    // Each text breaks one rule: a value before any key, an unknown type, a percent without two
    // hex digits, an unquoted name, an unknown hive, an unclosed key line, and bytes that are not
    // UTF-8.
    const std::string damaged[] = {
        "\"name\"=string:\"value before any key\"\n",
        "[HKEY_CURRENT_USER\\x]\n\"name\"=number:\"1\"\n",
        "[HKEY_CURRENT_USER\\x]\n\"name\"=string:\"bad escape %G1\"\n",
        "[HKEY_CURRENT_USER\\x]\nname=string:\"v\"\n",
        "[SOMEWHERE\\x]\n",
        "[HKEY_CURRENT_USER\\x\n",
        "[HKEY_CURRENT_USER\\x]\n\"name\"=string:\"not \xFF UTF-8\"\n",
    };
    for (const auto& text : damaged) {
        SCOPED_TRACE(text);
        write_file(text);
        rt::Registry registry;
        std::string why;
        EXPECT_FALSE(registry.open(m_file, &why));
        // Searching backwards from position 0 can only match at the start, so this tests the
        // prefix and leaves the reason after it free.
        EXPECT_EQ(why.rfind("the registry file " + m_file.string() + " ", 0), 0u) << why;
        EXPECT_TRUE(registry.file().empty());
        // Several of the texts hold a valid line for this key before the bad one, so what was
        // already parsed has to be dropped.
        EXPECT_FALSE(registry.has_key("HKEY_CURRENT_USER\\x"));
        EXPECT_EQ(file_text(), text);
    }
    // The accepted counterpart: comments, blank lines and CR LF line ends all load.
    write_file("# comment\r\n\r\n[HKEY_CURRENT_USER\\x]\r\n\"n\"=string:\"v\"\r\n");
    rt::Registry registry;
    EXPECT_TRUE(registry.open(m_file));
    EXPECT_EQ(registry.value("HKEY_CURRENT_USER\\x", "n")->data, "v");
}

// A folder in the file's place is named as what it is, not taken for an empty registry whose
// writes then fail as if the user lacked rights.
TEST_F(RegistryFile, AFolderInItsPlaceIsRefusedAsAFolder) {
    fs::create_directory(m_file);
    rt::Registry registry;
    std::string why;
    EXPECT_FALSE(registry.open(m_file, &why));
    EXPECT_EQ(why, "the registry file " + m_file.string() + " is a folder, not a file; move it away");
    EXPECT_TRUE(registry.file().empty());
}

TEST_F(RegistryFile, TheFileIsItsOwnersAloneWhateverTheUmask) {
    rt::Registry registry;
    ASSERT_TRUE(registry.open(m_file));
    // With a umask of 0 the system strips no permission bits, so owner-only access has to come
    // from the registry itself. The umask belongs to the whole process; the non-fatal EXPECT lets
    // the restore run even when the write fails.
    const mode_t before = ::umask(0);
    EXPECT_EQ(registry.set(source_key, "DataBaseFile", reg_sz, "/srv/shop/autodsn100.db"), 1);
    ::umask(before);
    EXPECT_EQ(fs::status(m_file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(RegistryFile, ApplicationRegistry) {
    rt::Registry& registry = rt::Registry::application();
    ASSERT_TRUE(registry.open(m_file));
    EXPECT_EQ(rt::registry_set(source_key, "autostop", reg_sz, "yes"), 1);
    EXPECT_EQ(rt::registry_get("HKEY_CURRENT_USER\\Software\\ODBC\\ODBC.INI\\autodsn100", "AutoStop"), "yes");
    EXPECT_FALSE(rt::registry_get(source_key, "missing"));
    // Closing drops the values from memory and lets go of the file, so the next read finds
    // nothing.
    registry.close();
    EXPECT_FALSE(rt::registry_get(source_key, "autostop"));
    EXPECT_EQ(rt::registry_set(source_key, "autostop", reg_sz, "yes"), 1); // in memory only now
    // The shared object outlives this test, so the value held in memory is discarded for whatever
    // uses it next in the process.
    registry.close();
}

} // namespace
