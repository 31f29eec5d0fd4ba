// The database driver of the working directory's win32 folder (win32\dbodbc8.dll): the shared
// library that the "odbc" interface's driver manager loads from the file registered for the data
// source. It connects to the server the request names, or else through the embedded SQLite backend.

#include "database/postgres_backend.h"
#include "runtime/sql/odbc.h"

extern "C" __attribute__((visibility("default"))) rt::sql::Backend* vq_odbc_driver_backend() {
    static db::WorkshopBackend backend;
    return &backend;
}

// The entry point the driver manager looks up must keep this signature.
static_assert(std::is_same_v<decltype(&vq_odbc_driver_backend), rt::sql::DriverEntry>);
