// Password hashing: the current form (Argon2id through libsodium) and the older one (PBKDF2,
// verified against published vectors), and a user stored in the older form logging in and being
// stored anew in the current one.

#include "database/database_fixture.h"
#include "database/password.h"
#include "database/users.h"
#include "runtime/core/encoding.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <tuple>

namespace db {
namespace {

// Checks the hash functions against fixed expected digests, with hex turning the raw bytes into
// the lower-case text of the vectors, two digits a byte: 0xe3 becomes "e3".
std::string hex(const Sha256Digest& d) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : d) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

TEST(Password, CurrentFormVerifiesOnlyItsOwnPassword) {
    const std::string a = hash_password("s3cret-pass", quick_password_cost);
    const std::string b = hash_password("s3cret-pass", quick_password_cost);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.rfind("$argon2id$v=19$m=8,t=1,p=1$", 0), 0u) << a;
    EXPECT_NE(a, b) << "each hash has a salt of its own";
    EXPECT_EQ(a.find("s3cret"), std::string::npos) << "the password is not in its hash";
    EXPECT_TRUE(is_password_hash(a));
    EXPECT_TRUE(verify_password("s3cret-pass", a));
    EXPECT_TRUE(verify_password("s3cret-pass", b));
    for (const char* wrong : {"s3cret-pas", "s3cret-pass ", "S3cret-pass", ""})
        EXPECT_FALSE(verify_password(wrong, a)) << wrong;
    // Damaged or foreign stored texts verify nothing.
    EXPECT_FALSE(verify_password("s3cret-pass", a.substr(0, a.size() - 2)));
    EXPECT_FALSE(verify_password("s3cret-pass", ""));
    EXPECT_FALSE(verify_password("s3cret-pass", std::string(200, '$')));
    // The cost a real database uses is written into the hash.
    const std::string full = hash_password("x");
    EXPECT_EQ(full.rfind("$argon2id$v=19$m=65536,t=2,p=1$", 0), 0u) << full;
    EXPECT_TRUE(verify_password("x", full));
}

TEST(Password, OlderFormKnownVectors) {
    // RFC 7914, section 11 (first 32 bytes of the 64-byte output).
    EXPECT_EQ(hex(pbkdf2_sha256("passwd", "salt", 1)), "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
    EXPECT_EQ(hex(pbkdf2_sha256("Password", "NaCl", 80000)),
              "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56");
    const Sha256Digest key = pbkdf2_sha256("pw", "0123456789abcdef", 500);
    const std::string stored(reinterpret_cast<const char*>(key.data()), key.size());
    EXPECT_TRUE(verify_legacy_password("pw", "0123456789abcdef", 500, stored));
    EXPECT_FALSE(verify_legacy_password("pW", "0123456789abcdef", 500, stored));
    EXPECT_FALSE(verify_legacy_password("pw", "0123456789abcdef", 499, stored));
    EXPECT_FALSE(verify_legacy_password("pw", "0123456789abcdef", 500, stored.substr(1)));
    EXPECT_FALSE(verify_legacy_password("pw", "0123456789abcdef", 0, stored));
}

class StoredUsers : public test::DatabaseFixture {
protected:
    std::string_view ddl() const override { return "CREATE TABLE t (a integer);"; }

    // The row of `user` as (salt, key, iterations).
    std::tuple<std::string, std::string, sqlite3_int64> row(sqlite3* raw, const char* user) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, "SELECT salt, password_key, iterations FROM vq_db_users WHERE user_id = ?1", -1, &st,
                           nullptr);
        sqlite3_bind_text(st, 1, user, -1, SQLITE_TRANSIENT);
        std::tuple<std::string, std::string, sqlite3_int64> out;
        if (sqlite3_step(st) == SQLITE_ROW) {
            auto blob = [&](int i) {
                const void* p = sqlite3_column_blob(st, i);
                return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(st, i)))
                         : std::string();
            };
            out = {blob(0), blob(1), sqlite3_column_int64(st, 2)};
        }
        sqlite3_finalize(st);
        return out;
    }
};

TEST_F(StoredUsers, AUserOfTheOlderFormLogsInAndIsStoredAnewInTheCurrentOne) {
    VQ_EMBEDDED_FILE_ONLY();
    sqlca.disconnect();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(m_file.c_str(), &raw), SQLITE_OK);
    // A user as the earlier versions stored them: salt, PBKDF2 key, count.
    const std::string salt = "fedcba9876543210";
    const Sha256Digest key = pbkdf2_sha256("old-pass", salt, 700);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "INSERT INTO vq_db_users VALUES ('clerk', ?1, ?2, 700)", -1, &st, nullptr),
              SQLITE_OK);
    sqlite3_bind_blob(st, 1, salt.data(), static_cast<int>(salt.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);

    // A wrong password is refused and changes nothing.
    rt::Transaction t;
    test::configure(t, m_file, "clerk", "old-pas");
    EXPECT_EQ(t.connect(), -1);
    EXPECT_EQ(std::get<2>(row(raw, "clerk")), 700);

    // The right one logs in, and the user is stored in the current form.
    test::configure(t, m_file, "clerk", "old-pass");
    ASSERT_EQ(t.connect(), 0) << rt::gbk_to_utf8(t.sql_err_text());
    t.disconnect();
    auto [new_salt, stored, iterations] = row(raw, "clerk");
    EXPECT_EQ(iterations, 0);
    EXPECT_TRUE(new_salt.empty());
    EXPECT_TRUE(is_password_hash(stored)) << stored;
    EXPECT_TRUE(verify_password("old-pass", stored));
    sqlite3_close(raw);

    // It goes on logging in with the same password, and only with it.
    EXPECT_EQ(t.connect(), 0) << rt::gbk_to_utf8(t.sql_err_text());
    t.disconnect();
    test::configure(t, m_file, "clerk", "old-pas");
    EXPECT_EQ(t.connect(), -1);
    // The user the database was made with is stored in the current form from the start.
    sqlite3* again = nullptr;
    ASSERT_EQ(sqlite3_open(m_file.c_str(), &again), SQLITE_OK);
    EXPECT_TRUE(is_password_hash(std::get<1>(row(again, test::test_user))));
    sqlite3_close(again);
}

} // namespace
} // namespace db
