#pragma once
// The application object `vqmain`: its create names the application and makes the system
// objects; its open event is the start-up road, which makes sure the database engine and driver
// lie in the working directory's win32 folder, registers the driver, the data source
// `autodsn100` and the application path, connects `sqlca` to the shop database and opens the
// splash window; its close destroys `engine` and disconnects; its destroy frees the system
// objects. Every failure on the road shows one message box and ends the open event, and with no
// window open the run ends.
//
// The settings (settings.h) come from the current directory's settings file, read when the
// object is made.

#include "runtime/object/application.h"
#include "runtime/sys/registry.h"
#include "shell/settings.h"

#include <functional>
#include <string>
#include <string_view>

namespace shell {

class VqMain : public rt::Application {
public:
    // One registry write of the start-up: 1 written, -1 failed (rt::registry_set by default).
    using RegistryWriter =
        std::function<int(std::string_view key, std::string_view value_name, rt::RegistryType type,
                          std::string_view value)>;

    VqMain();

    void create() override;
    void open(const std::string& commandline) override;
    void close() override;

    const Settings& settings() const { return m_settings; }
    void set_registry_writer(RegistryWriter writer);

private:
    int write(std::string_view key, std::string_view value_name, std::string_view value);

    Settings m_settings;
    RegistryWriter m_registry_writer;
};

} // namespace shell
