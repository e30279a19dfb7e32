/*
 * Runs the real server as a child process for the tests. The constructor prepares a temporary
 * folder with certificate, client secret, database path and log, forks the server, and returns
 * once the log names the TLS port. The log file is the channel from child to parent: log() reads
 * it afresh each time, for the port and for error messages. The destructor stops the server before
 * it removes the folder.
 */
#include "local_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace online_test {
namespace {

namespace fs = std::filesystem;

// The TLS port the server names on its start line ("..., TLS port N"); 0 before it.
int announcedTlsPort(const std::string& log) {
  // A finished line ending in "TLS port 40123" gives 40123. Without the check for the line's end,
  // a half-written "401" would pass for the port.
  const std::string mark = "TLS port ";
  const auto at = log.find(mark);
  if (at == std::string::npos) return 0;
  const auto end = log.find('\n', at);
  if (end == std::string::npos) return 0;  // the line is not complete yet
  return std::atoi(log.c_str() + at + mark.size());
}

std::string randomSecret() {
  std::random_device device;
  std::ostringstream out;
  // The 36 is the length of the literal, 26 letters and 10 digits, so the index stays within 0 to
  // 35.
  for (int i = 0; i < 24; ++i) out << "abcdefghijklmnopqrstuvwxyz0123456789"[device() % 36];
  return out.str();
}

}  // namespace

LocalServer::LocalServer() {
  // The folder is named by the pid alone and emptied first, so a process has room for one
  // LocalServer at a time; a second would remove the first one's files.
  dir_ = fs::temp_directory_path() / ("verdano-online-" + std::to_string(::getpid()));
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  const fs::path source = VERDANO_SOURCE_DIR;
  const std::string cert = "bash '" + (source / "server/main/make-local-cert.sh").string() + "' '" +
                           (dir_ / "tls").string() + "' >/dev/null";
  if (std::system(cert.c_str()) != 0) throw std::runtime_error("make-local-cert.sh failed");
  clientSecret_ = randomSecret();
  {
    // The inner block closes the stream, so the secret is written out before the server starts and
    // reads the file.
    std::ofstream secret(dir_ / "client-secret");
    secret << clientSecret_ << "\n";
  }
  // A colon separates the folders; the meanings are added when the source tree has them.
  std::string words = (source / "assets/WordLists").string();
  if (fs::exists(source / "assets/meanings")) words += ":" + (source / "assets/meanings").string();

  std::vector<std::string> args = {VERDANO_SERVER_BINARY,
                                   "--bind",
                                   "127.0.0.1",
                                   "--port",
                                   "-1",
                                   "--tls-port",
                                   "0",
                                   "--cert",
                                   (dir_ / "tls/server.pem").string(),
                                   "--key",
                                   (dir_ / "tls/server.key").string(),
                                   "--db-path",
                                   (dir_ / "game.sqlite").string(),
                                   "--words-dir",
                                   words,
                                   "--client-id",
                                   clientId_,
                                   "--client-secret-file",
                                   (dir_ / "client-secret").string(),
                                   "--test-clock-start",
                                   std::to_string(kClockStart),
                                   "--worker-threads",
                                   "2",
                                   "--log-level",
                                   "warning"};
  const std::string logPath = (dir_ / "server.log").string();
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // A test killed on its time limit takes its server with it.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (log >= 0) {
      ::dup2(log, STDOUT_FILENO);
      ::dup2(log, STDERR_FILENO);
    }
    // execv needs a null-terminated array of pointers, which point into args. It returns on
    // failure alone; _exit then ends the child without running the test program's exit handlers.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  // The server picks its own port and names it: a port chosen here could be
  // taken by another test program before the server binds it. A loaded
  // machine may take a while to read the word lists.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while ((port_ = announcedTlsPort(log())) == 0) {
    int status = 0;
    // With WNOHANG, waitpid returns 0 at once while the server runs and its pid once it has ended,
    // so a failed start is reported with its log and not after the 60 seconds.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      throw std::runtime_error("the server stopped: " + log());
    }
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("the server did not listen: " + log());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

LocalServer::~LocalServer() {
  // kill with -1 would signal every process this user may signal, so a pid that is not positive is
  // skipped.
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    // Waiting for the exit reaps the child and keeps the folder in place until the server has
    // finished with it.
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  std::error_code ec;
  // The error_code form does not throw on a file system error, which in a destructor would end the
  // program.
  fs::remove_all(dir_, ec);
}

std::string LocalServer::endpoint() const { return "wss://127.0.0.1:" + std::to_string(port_) + "/socket.io/"; }

std::string LocalServer::log() const {
  // Before the child has created the file the stream fails to open and the result is empty, which
  // announcedTlsPort reads as no port yet.
  std::ifstream in(dir_ / "server.log");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace online_test
