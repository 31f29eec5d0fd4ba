#pragma once
// The "odbc" database interface: a driver manager that finds a data source in the registry and
// connects through the driver registered for it.
//
// A data source `dsn` is registered when the per-user key
//     HKEY_CURRENT_USER\Software\ODBC\ODBC.INI\<dsn>
// exists, the machine-wide list
//     HKEY_LOCAL_MACHINE\Software\ODBC\ODBC.INI\ODBC Data Sources
// names its driver, and the driver's key
//     HKEY_LOCAL_MACHINE\Software\ODBC\ODBCINST.INI\<driver>
// has a "Driver" file. The data source's own "driver" value, when set, names the driver file
// instead; its "DataBaseFile" value is the database file unless the connect string names one.
// Paths are Windows-style (rt::host_path maps them).
//
// A driver file is a shared library exporting `driver_entry_point`, which answers the backend
// that the driver connects with. It is loaded on the first connection through it and stays loaded.
//
// Every failure is a connection failure (SQLDBCode 10005) with a text that names what is missing;
// no text ever holds the password.

#include "runtime/sql/backend.h"

#include <memory>
#include <string>
#include <string_view>

namespace rt::sql {

// The driver's entry point: `extern "C" rt::sql::Backend* vq_odbc_driver_backend()`; the backend
// lives as long as the process.
inline constexpr const char* driver_entry_point = "vq_odbc_driver_backend";
using DriverEntry = Backend* (*)();

// A data source as registered: Windows-style paths, GBK.
struct DataSource {
    std::string name;
    std::string driver_name;   // "Adaptive Server Anywhere 8.0"
    std::string driver_file;   // the driver's shared library
    std::string database_file; // "" when the data source names none
};

// The registered data source `dsn` (without regard to ASCII case), or the failure that says what
// is not registered.
Status find_data_source(std::string_view dsn, DataSource& out);

// The transaction's data-source resolver: for an "odbc" request, the database file of the
// connect string or else of the data source, mapped to a path of this machine. A request of
// another interface passes unchanged.
Status resolve_data_source(ConnectRequest& request);

// The backend of the "odbc" interface: loads the data source's driver and connects through it.
class DriverManager : public Backend {
public:
    Status connect(const ConnectRequest& request, std::unique_ptr<Connection>& out) override;
};

// Makes "odbc" the interface of every transaction without a backend of its own: installs
// resolve_data_source as the data-source resolver and a DriverManager as the default backend.
void install_odbc_interface();

} // namespace rt::sql
