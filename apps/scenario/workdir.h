#pragma once
// The temporary working directory a scenario runs in: set up as the application's own (win32
// folder with the driver and engine, settings file with generated credentials), with a new
// database holding the tiny fixture shop ("fresh") or the demo shop ("demo"). It is removed when
// the object goes, unless kept.

#include "apps/setup/working_directory.h"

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
    // Leaves the folder in place when the object goes.
    void keep() { m_keep = true; }

private:
    explicit TemporaryWorkdir(std::filesystem::path path) : m_path(std::move(path)) {}

    std::filesystem::path m_path;
    bool m_keep{false};
};

} // namespace scenario
