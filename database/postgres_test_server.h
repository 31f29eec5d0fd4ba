#pragma once
// Test support for the server engine: the test cluster that tools/pg-test-cluster.sh starts
// (VQ_PG_CLUSTER names its folder: the socket in socket/, the superuser's password in password),
// and a fresh database on it for each test, dropped again when the test ends. Tests run on the
// server when VQ_PG_CLUSTER is set (CTest runs the database tests a second time so, and the
// scenario runner makes its working directory's database there).

#include "database/postgres_backend.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace db::test {

inline bool on_server() {
    const char* cluster = std::getenv("VQ_PG_CLUSTER");
    return cluster != nullptr && *cluster != '\0';
}

// The test cluster's superuser address on database `database`, and its password.
inline ServerAddress cluster_address(std::string database = "postgres") {
    const char* dir = std::getenv("VQ_PG_CLUSTER");
    ServerAddress a;
    a.host = std::string(dir ? dir : "") + "/socket";
    a.port = 5432;
    a.database = std::move(database);
    a.user = "postgres";
    return a;
}

inline std::string cluster_password() {
    const char* dir = std::getenv("VQ_PG_CLUSTER");
    std::ifstream f(std::string(dir ? dir : "") + "/password");
    std::string p;
    std::getline(f, p);
    return p;
}

inline std::string server_name_of(const ServerAddress& a) {
    return a.user + "@" + a.host + ":" + std::to_string(a.port) + "/" + a.database;
}

// A database of its own on the test cluster, made from a schema DDL, dropped at the end.
class ServerDatabase {
public:
    ServerDatabase() = default;
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;
    ~ServerDatabase() { drop(); }

    rt::sql::Status create(std::string_view ddl_utf8) {
        std::random_device rd;
        m_address = cluster_address("vqt_" + std::to_string(rd()) + "_" + std::to_string(rd()));
        std::unique_ptr<rt::sql::Connection> admin;
        rt::sql::Status s = connect_server(cluster_address(), cluster_password(), false, admin);
        if (!s.is_ok())
            return s;
        s = run_server_command(*admin, "CREATE DATABASE " + m_address.database + " TEMPLATE template0");
        if (!s.is_ok())
            return s;
        m_created = true;
        std::unique_ptr<rt::sql::Connection> c;
        s = connect_server(m_address, cluster_password(), false, c);
        if (!s.is_ok())
            return s;
        return create_server_schema(*c, ddl_utf8);
    }

    void drop() {
        if (!m_created)
            return;
        m_created = false;
        std::unique_ptr<rt::sql::Connection> admin;
        if (connect_server(cluster_address(), cluster_password(), false, admin).is_ok())
            run_server_command(*admin, "DROP DATABASE IF EXISTS " + m_address.database + " WITH (FORCE)");
    }

    // Leaves the database on the server when the object goes.
    void keep() { m_created = false; }

    const ServerAddress& address() const { return m_address; }
    std::string server_name() const { return server_name_of(m_address); }

private:
    ServerAddress m_address;
    bool m_created{false};
};

} // namespace db::test
