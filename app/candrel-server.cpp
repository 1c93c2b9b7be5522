// candrel-server: the local game server on its own. It serves until SIGINT or SIGTERM, then stops
// cleanly. Both signals are blocked before any thread starts, so every thread inherits the mask and
// only the main thread's sigwait receives them.
//
//   candrel-server --db FILE [--port N] [--keys FILE] [--config-dir DIR] [--control]
//
// At start it prints the address it listens on, then the operator page's address with this run's
// token (the payouts waiting for review are approved or rejected there).
//
// Without --keys (--config-dir) the first data folder candidate holding server/keys.json
// (server/commonconfig.json) is used: ./data, data/ beside the program, the source tree's data/.

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/DataFolder.h"
#include "devserver/GameServer.h"
#include "devserver/ServerKeysFile.h"

namespace {

constexpr const char* kUsage =
    "usage: candrel-server --db FILE [--port N] [--keys FILE] [--config-dir DIR] [--control]\n"
    "  --db FILE         the SQLite database (created when missing; \":memory:\" keeps nothing)\n"
    "  --port N          the port on 127.0.0.1 (default 0: a free one, printed when listening)\n"
    "  --keys FILE       the cipher settings (default: server/keys.json in the data folder)\n"
    "  --config-dir DIR  the configuration documents commonconfig.json and newvalue.json\n"
    "                    (default: server/ in the data folder)\n"
    "  --control         serve the test controls on POST /_control/{time,fault,rewards,device}\n"
    "                    (plain JSON, loopback only); off by default\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "candrel-server: %s\n", message.c_str());
  return 2;
}

bool ParsePort(std::string_view text, int& port) {
  if (text.empty() || text.size() > 5) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value > 65535) return false;
  port = value;
  return true;
}

// The first data folder candidate's server/`file`, or an empty path.
std::filesystem::path DefaultServerFile(const char* file) {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  for (const auto& folder :
       candrel::DataFolderCandidates(ec ? std::filesystem::path() : program, CANDREL_SOURCE_DIR)) {
    if (std::filesystem::is_regular_file(folder / "server" / file, ec)) return folder / "server" / file;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  candrel::devserver::GameServerSettings settings;
  std::filesystem::path keysFile;
  bool hasDb = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--port" && hasValue) {
      if (!ParsePort(argv[++i], settings.port))
        return Fail(std::string("--port takes 0 to 65535, not ") + argv[i]);
    } else if (arg == "--db" && hasValue) {
      settings.database = argv[++i];
      hasDb = true;
    } else if (arg == "--keys" && hasValue) {
      keysFile = argv[++i];
    } else if (arg == "--config-dir" && hasValue) {
      settings.configFolder = argv[++i];
    } else if (arg == "--control") {
      settings.control = true;
    } else {
      std::fputs(kUsage, stderr);
      return Fail("unknown or incomplete option " + std::string(arg));
    }
  }
  if (!hasDb) {
    std::fputs(kUsage, stderr);
    return Fail("--db FILE is needed");
  }
  if (keysFile.empty()) keysFile = DefaultServerFile("keys.json");
  if (keysFile.empty()) return Fail("no data folder holds server/keys.json; name one with --keys FILE");
  if (settings.configFolder.empty())
    settings.configFolder = DefaultServerFile("commonconfig.json").parent_path();
  if (settings.configFolder.empty()) {
    return Fail("no data folder holds server/commonconfig.json; name a folder with --config-dir DIR");
  }
  std::string error;
  if (!candrel::devserver::LoadServerKeys(keysFile, settings.keys, error)) return Fail(error);

  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  candrel::devserver::GameServer server(std::move(settings));
  if (!server.Start(error)) return Fail(error);
  std::printf("listening on 127.0.0.1:%d\n", server.port());
  // The token is this run's own and reaches the operator only through this terminal.
  std::printf("operator page: %s\n", server.OperatorUrl().c_str());
  std::fflush(stdout);

  int received = 0;
  sigwait(&stopSignals, &received);
  server.Stop();
  return 0;
}
