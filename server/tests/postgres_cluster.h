#pragma once
// A throw-away PostgreSQL cluster for tests: made with the system's initdb in a temporary
// folder, listening only on a Unix socket there, on a free port number, stopped and removed
// with the object. Tests that need it skip with a message when the PostgreSQL server package
// is not installed (scripts/setup.sh installs it). Run as root, the cluster belongs to the
// "postgres" account, since PostgreSQL refuses to run as root.

#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace server::testing {

class PostgresCluster {
 public:
  // Null when no cluster can be started here; `why` says why.
  static std::optional<PostgresCluster> Start(std::string* why) {
    const std::string bin = FindBinaries();
    if (bin.empty()) {
      *why = "no PostgreSQL server on this machine (scripts/setup.sh installs it)";
      return std::nullopt;
    }
    std::string runAs;
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    if (uid == 0) {
      const passwd* pw = ::getpwnam("postgres");
      if (!pw) {
        *why = "running as root without a postgres account";
        return std::nullopt;
      }
      runAs = "runuser -u postgres -- ";
      uid = pw->pw_uid;
      gid = pw->pw_gid;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "coverline-pg-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      *why = "cannot make a temporary folder";
      return std::nullopt;
    }
    PostgresCluster c;
    c.folder_ = pattern;
    c.bin_ = bin;
    c.runAs_ = runAs;
    c.port_ = FreePort();
    if (::chown(c.folder_.c_str(), uid, gid) != 0) {
      *why = "cannot hand the folder to the postgres account";
      return std::nullopt;
    }
    const std::string data = c.folder_ + "/data";
    if (c.Run("initdb -D '" + data + "' -U coverline --auth=trust -E UTF8 --no-sync >'" +
              c.folder_ + "/initdb.log' 2>&1") != 0) {
      *why = "initdb failed (see " + c.folder_ + "/initdb.log)";
      return std::nullopt;
    }
    if (c.Run("pg_ctl -D '" + data + "' -w -l '" + c.folder_ + "/server.log' -o \"-p " +
              std::to_string(c.port_) + " -k '" + c.folder_ +
              "' -c listen_addresses='' -c fsync=off\" start >/dev/null 2>&1") != 0) {
      *why = "the cluster did not start (see " + c.folder_ + "/server.log)";
      return std::nullopt;
    }
    c.running_ = true;
    return c;
  }

  PostgresCluster(PostgresCluster&& o) noexcept
      : folder_(std::move(o.folder_)),
        bin_(std::move(o.bin_)),
        runAs_(std::move(o.runAs_)),
        port_(o.port_),
        running_(std::exchange(o.running_, false)) {}
  PostgresCluster& operator=(PostgresCluster&&) = delete;
  ~PostgresCluster() {
    if (running_) Run("pg_ctl -D '" + folder_ + "/data' -m immediate stop >/dev/null 2>&1");
    if (!folder_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(folder_, ec);
    }
  }

  // A connection string to a database of the cluster; Create makes that database first.
  std::string Connection(const std::string& database = "postgres") const {
    return "host=" + folder_ + " port=" + std::to_string(port_) + " dbname=" + database +
           " user=coverline";
  }
  bool CreateDatabase(const std::string& name) {
    return Run("psql -h '" + folder_ + "' -p " + std::to_string(port_) +
               " -U coverline -d postgres -q -c 'CREATE DATABASE " + name + "' >/dev/null 2>&1") ==
           0;
  }

 private:
  PostgresCluster() = default;

  static std::string FindBinaries() {
    for (const char* version : {"17", "16", "15", "14", "13"}) {
      const std::string bin = std::string("/usr/lib/postgresql/") + version + "/bin";
      if (std::filesystem::exists(bin + "/initdb") && std::filesystem::exists(bin + "/pg_ctl"))
        return bin;
    }
    return {};
  }
  static int FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    const int port = ntohs(a.sin_port);
    ::close(s);
    return port;
  }
  int Run(const std::string& command) const {
    return std::system((runAs_ + bin_ + "/" + command).c_str());
  }

  std::string folder_;
  std::string bin_;
  std::string runAs_;
  int port_ = 0;
  bool running_ = false;
};

}  // namespace server::testing
