// The "odbc" interface's driver manager: the data source's entries in the registry, the database
// file they name, and the driver library loaded from the registered file.

#include "runtime/sql/odbc.h"

#include "runtime/core/encoding.h"
#include "runtime/core/text.h"
#include "runtime/sql/transaction.h"
#include "runtime/sys/files.h"
#include "runtime/sys/registry.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace rt::sql {
namespace {

// Turns a data source name into a connection in two separate steps. resolve_data_source, run as
// the transaction's resolver, rewrites the request's database file to a host path;
// DriverManager::connect then looks the source up once more, loads its driver and passes the
// request on. Both go through find_data_source, which asks the registry on each call, so nothing
// found in the first step is handed to the second. The state kept between calls is the map of
// loaded drivers, guarded by its mutex.
constexpr std::string_view user_sources = "HKEY_CURRENT_USER\\Software\\ODBC\\ODBC.INI\\";
constexpr std::string_view source_list = "HKEY_LOCAL_MACHINE\\Software\\ODBC\\ODBC.INI\\ODBC Data Sources";
constexpr std::string_view driver_entries = "HKEY_LOCAL_MACHINE\\Software\\ODBC\\ODBCINST.INI\\";
constexpr std::string_view manager = "[ODBC 驱动程序管理器] ";

Status failure(std::string text) {
    return Status::error(dbcode::connect_failed, std::string(manager) + text);
}

bool is_odbc(std::string_view dbms) {
    return lower(dbms) == "odbc";
}

// Loaded drivers by host path; a driver stays loaded, as the backends it answered live on.
std::mutex g_drivers_mutex;
std::map<std::string, Backend*> g_drivers;

// The lock is held from the lookup to the insertion, so two threads that connect for the first
// time cannot both load the same file; other connects wait meanwhile. The key is the mapped path,
// so data sources that name the same file share one backend.
Status load_driver(const DataSource& source, Backend*& out) {
    const std::string file = host_path(source.driver_file).string();
    std::lock_guard lock(g_drivers_mutex);
    if (auto found = g_drivers.find(file); found != g_drivers.end()) {
        out = found->second;
        return Status::ok();
    }
    auto cannot_load = [&](std::string_view reason) {
        return failure("无法装载数据源 " + source.name + " 的驱动程序：" + source.driver_file + "（" +
                       std::string(reason) + "）");
    };
    if (!file_exists(source.driver_file))
        return cannot_load("文件不存在");
    // RTLD_NOW makes a driver with unresolved symbols fail here, with a reason to report, instead
    // of at a later call; RTLD_LOCAL keeps its symbols from satisfying those of libraries loaded
    // afterwards.
    void* library = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        // dlerror must be read before any other dl call, which could replace its message.
        const char* reason = ::dlerror();
        return cannot_load(reason != nullptr ? utf8_to_gbk(reason) : std::string("无法装载"));
    }
    auto entry = reinterpret_cast<DriverEntry>(::dlsym(library, driver_entry_point));
    // A missing entry point and an entry point that answers null end in the same failure, and the
    // library is closed because nothing of it is kept.
    Backend* backend = entry != nullptr ? entry() : nullptr;
    if (backend == nullptr) {
        ::dlclose(library);
        return cannot_load("不是数据库驱动程序");
    }
    // Only a successful load is stored, so a failed one is tried again at the next connect.
    g_drivers.emplace(file, backend);
    out = backend;
    return Status::ok();
}

} // namespace

Status find_data_source(std::string_view dsn, DataSource& out) {
    if (dsn.empty())
        return failure("未指定数据源名称");
    const std::string name(dsn);
    const std::string key = std::string(user_sources) + name;
    const auto driver_name = registry_get(source_list, name);
    if (!Registry::application().has_key(key) || !driver_name || driver_name->empty())
        return failure("未发现数据源名称 " + name + "，并且未指定默认驱动程序");
    // The registered file is required even when the data source's own "driver" value replaces it
    // below.
    const auto registered_file = registry_get(std::string(driver_entries) + *driver_name, "Driver");
    if (!registered_file || registered_file->empty())
        return failure("数据源 " + name + " 的驱动程序 " + *driver_name + " 未安装");
    // `out` is written only after every check has passed; a failure leaves the caller's object as
    // it was.
    out.name = name;
    out.driver_name = *driver_name;
    const auto own_file = registry_get(key, "driver");
    out.driver_file = own_file && !own_file->empty() ? *own_file : *registered_file;
    // A missing database file is no failure here; resolve_data_source decides, since the connect
    // string may name one.
    out.database_file = registry_get(key, "DataBaseFile").value_or(std::string());
    return Status::ok();
}

Status resolve_data_source(ConnectRequest& request) {
    if (!is_odbc(request.dbms))
        return Status::ok();
    DataSource source;
    Status s = find_data_source(request.data_source, source);
    if (!s.is_ok())
        return s;
    // `file` may refer to request.database_file itself, so the new path below is built in full
    // before it is assigned.
    const std::string& file = !request.database_file.empty() ? request.database_file : source.database_file;
    if (file.empty())
        return failure("数据源 " + source.name + " 未指定数据库文件");
    request.database_file = utf8_to_gbk(host_path(file).string());
    return Status::ok();
}

Status DriverManager::connect(const ConnectRequest& request, std::unique_ptr<Connection>& out) {
    // As the default backend this also receives requests of other interfaces, which
    // resolve_data_source has let pass; they are refused here.
    if (!is_odbc(request.dbms))
        return Status::error(dbcode::connect_failed, "数据库接口 " + request.dbms + " 不可用");
    DataSource source;
    Status s = find_data_source(request.data_source, source);
    if (!s.is_ok())
        return s;
    Backend* driver = nullptr;
    s = load_driver(source, driver);
    if (!s.is_ok())
        return s;
    return driver->connect(request, out);
}

void install_odbc_interface() {
    // The resolver also runs for transactions that have a backend of their own; the default
    // backend does not replace theirs.
    Transaction::set_data_source_resolver(&resolve_data_source);
    Transaction::set_default_backend(std::make_shared<DriverManager>());
}

} // namespace rt::sql
