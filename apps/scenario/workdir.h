#pragma once
// The temporary working directory a scenario runs in: set up as the application's own (win32
// folder with the driver and engine, settings file with generated credentials), with a new
// database holding the tiny fixture shop ("fresh") or the demo shop ("demo"). It is removed when
// the object goes, unless kept. With VQ_PG_CLUSTER naming a test cluster (tools/pg-test-cluster.sh)
// the database is a new one on that server instead, made as `dbeng8.EXE --create-server` makes it
// (the schema, then the same shop's rows copied through the backend seam), and the settings name
// it; it is dropped with the folder.

#include "apps/setup/working_directory.h"
#include "database/postgres_test_server.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace scenario {

// The day the generated shop stands at, as year, month, day.
struct ShopDay {
    int year{2024};
    int month{3};
    int day{15};
};

class TemporaryWorkdir {
public:
    // Makes the folder under the system's temporary folder. Nothing, with the reason in `error`,
    // when a step fails (what was made is removed again).
    static std::unique_ptr<TemporaryWorkdir> make(bool demo, const ShopDay& today, const vqcare::Programs& programs,
                                                  std::string& error);
    ~TemporaryWorkdir();
    TemporaryWorkdir(const TemporaryWorkdir&) = delete;
    TemporaryWorkdir& operator=(const TemporaryWorkdir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // Whether the database is on a server rather than the folder's embedded file.
    bool on_server() const { return m_server != nullptr; }
    // Leaves the folder (and the server's database) in place when the object goes.
    void keep() {
        m_keep = true;
        if (m_server)
            m_server->keep();
    }

private:
    explicit TemporaryWorkdir(std::filesystem::path path) : m_path(std::move(path)) {}

    std::filesystem::path m_path;
    std::unique_ptr<db::test::ServerDatabase> m_server;
    bool m_keep{false};
};

} // namespace scenario
