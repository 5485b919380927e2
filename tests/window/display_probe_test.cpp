// The display probe against real sockets on this machine: a server that answers the
// opening of a connection, one that stays silent and one that hangs up, as an X server
// (over TCP on the loopback) and as a Wayland compositor (a local socket); and the pure
// parts: where DISPLAY points, which of SDL's drivers may be tried.
#include "console/window/display_probe.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace console {
namespace {

enum class Behaviour { Answers, Silent, HangsUp };

// A server on a listening socket, on a thread of its own, that treats each connection
// as `behaviour` says; answering means the first reply of its protocol.
class FakeServer {
 public:
  FakeServer(int listening, Behaviour behaviour, std::vector<std::uint8_t> answer)
      : listening_(listening), behaviour_(behaviour), answer_(std::move(answer)), thread_([this] { serve(); }) {}
  ~FakeServer() {
    stop_.store(true);
    thread_.join();
    for (const int fd : held_) ::close(fd);
    ::close(listening_);
  }
  FakeServer(const FakeServer&) = delete;
  FakeServer& operator=(const FakeServer&) = delete;

 private:
  void serve() {
    while (!stop_.load()) {
      pollfd polled{listening_, POLLIN, 0};
      if (poll(&polled, 1, 20) <= 0) continue;
      const int fd = accept(listening_, nullptr, nullptr);
      if (fd < 0) continue;
      if (behaviour_ == Behaviour::HangsUp) {
        ::close(fd);
        continue;
      }
      if (behaviour_ == Behaviour::Answers) {
        std::uint8_t request[64];
        if (read(fd, request, sizeof request) > 0) {
          [[maybe_unused]] const ssize_t written = write(fd, answer_.data(), answer_.size());
        }
      }
      held_.push_back(fd);
    }
  }

  int listening_;
  Behaviour behaviour_;
  std::vector<std::uint8_t> answer_;
  std::vector<int> held_;  // server thread, then the destructor after the join
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The X server's reply to a connection setup, as far as the probe reads it: Success,
// protocol 11.0, no more data.
const std::vector<std::uint8_t> XAnswer = {1, 0, 11, 0, 0, 0, 0, 0};
// A Wayland compositor's wl_callback.done for the probe's sync (object 3), serial 1.
std::vector<std::uint8_t> wayland_answer() {
  const std::uint32_t words[3] = {3, (12U << 16) | 0, 1};
  std::vector<std::uint8_t> bytes(sizeof words);
  std::memcpy(bytes.data(), words, sizeof words);
  return bytes;
}

// A loopback TCP port where an X display number would listen: 6000 + number.
int listen_for_x(int& number) {
  for (number = 150; number < 250; ++number) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(6000 + number));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && listen(fd, 8) == 0) return fd;
    ::close(fd);
  }
  return -1;
}

int listen_at(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(fd, 8) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

struct ProbeCase {
  const char* name;
  std::optional<Behaviour> x11;      // none: DISPLAY not set
  std::optional<Behaviour> wayland;  // none: WAYLAND_DISPLAY not set
  bool x11_answers;
  bool wayland_answers;
  bool takes_the_deadline;  // waits the whole deadline for a silent server
};

const ProbeCase ProbeCases[] = {
    {"X answers", Behaviour::Answers, std::nullopt, true, false, false},
    {"X silent", Behaviour::Silent, std::nullopt, false, false, true},
    {"X hangs up", Behaviour::HangsUp, std::nullopt, false, false, false},
    {"Wayland answers", std::nullopt, Behaviour::Answers, false, true, false},
    {"Wayland silent", std::nullopt, Behaviour::Silent, false, false, true},
    {"Wayland hangs up", std::nullopt, Behaviour::HangsUp, false, false, false},
    {"X silent, Wayland answers", Behaviour::Silent, Behaviour::Answers, false, true, true},
    // X is tried first: once it has answered, a silent Wayland is not waited for.
    {"X answers, Wayland silent", Behaviour::Answers, Behaviour::Silent, true, false, false},
};

TEST(DisplayProbe, TellsServersThatAnswerFromThoseThatDoNot) {
  const std::filesystem::path runtime =
      std::filesystem::temp_directory_path() / ("display_probe_test." + std::to_string(getpid()));
  std::filesystem::create_directories(runtime);
  for (const ProbeCase& probe : ProbeCases) {
    SCOPED_TRACE(probe.name);
    // The environment is set before this case's servers start their threads, and after
    // the last case's have ended.
    // NOLINTBEGIN(concurrency-mt-unsafe): the test's one thread, as said
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    int x_listening = -1;
    if (probe.x11) {
      int number = 0;
      x_listening = listen_for_x(number);
      ASSERT_GE(x_listening, 0) << "no free loopback port from 6150";
      setenv("DISPLAY", ("127.0.0.1:" + std::to_string(number)).c_str(), 1);
    }
    int wayland_listening = -1;
    if (probe.wayland) {
      const std::string path = (runtime / "wayland-test").string();
      std::filesystem::remove(path);
      wayland_listening = listen_at(path);
      ASSERT_GE(wayland_listening, 0);
      setenv("WAYLAND_DISPLAY", "wayland-test", 1);
    }
    // NOLINTEND(concurrency-mt-unsafe)
    std::optional<FakeServer> x_server;
    std::optional<FakeServer> wayland_server;
    if (probe.x11) x_server.emplace(x_listening, *probe.x11, XAnswer);
    if (probe.wayland) wayland_server.emplace(wayland_listening, *probe.wayland, wayland_answer());
    const auto start = std::chrono::steady_clock::now();
    const DisplayServers servers = probe_display_servers();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(servers.x11, probe.x11_answers);
    EXPECT_EQ(servers.wayland, probe.wayland_answers);
    // Bounded by the deadline, with a second to spare for a loaded machine's threads;
    // the whole of it waited only for silence.
    EXPECT_LT(took, DisplayAnswerDeadline + std::chrono::seconds(1));
    if (probe.takes_the_deadline) {
      EXPECT_GE(took, DisplayAnswerDeadline);
    }
  }
  // NOLINTBEGIN(concurrency-mt-unsafe): every case's threads have ended
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // NOLINTEND(concurrency-mt-unsafe)
  std::filesystem::remove_all(runtime);
}

TEST(DisplayProbe, FindsWhereDisplayPoints) {
  struct Case {
    const char* display;
    const char* socket_path;
    const char* host;
    int port;
  };
  const Case cases[] = {
      {":0", "/tmp/.X11-unix/X0", "", 0},
      {":1.0", "/tmp/.X11-unix/X1", "", 0},
      {"unix:12", "/tmp/.X11-unix/X12", "", 0},
      {"unix/:3", "/tmp/.X11-unix/X3", "", 0},
      {"localhost:10.0", "", "localhost", 6010},
      {"tcp/example.org:2", "", "example.org", 6002},
      {"[::1]:0", "", "::1", 6000},
      // None this program can reach: nothing, DECnet, no number, a number past the ports.
      {"", "", "", 0},
      {"nothing", "", "", 0},
      {"host::0", "", "", 0},
      {":x", "", "", 0},
      {"host:70000", "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    const XServerAddress address = x_server_address(c.display);
    EXPECT_EQ(address.socket_path, c.socket_path);
    EXPECT_EQ(address.host, c.host);
    if (*c.host) {
      EXPECT_EQ(address.port, c.port);
    }
  }
}

TEST(DisplayProbe, GivesSdlOnlyTheDriversWhoseServerAnswered) {
  struct Case {
    const char* wanted;
    DisplayServers answered;
    const char* usable;
  };
  const Case cases[] = {
      {"x11,wayland", {true, true}, "x11,wayland"},
      {"x11,wayland", {false, true}, "wayland"},
      {"x11,wayland", {true, false}, "x11"},
      {"x11,wayland", {false, false}, ""},
      // SDL_VIDEODRIVER as the user set it: other drivers are theirs to try.
      {"wayland,x11", {true, true}, "wayland,x11"},
      {"x11", {false, true}, ""},
      {"offscreen", {false, false}, "offscreen"},
      {"x11,,dummy", {false, false}, "dummy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wanted);
    EXPECT_EQ(usable_video_drivers(c.wanted, c.answered), c.usable);
  }
}

}  // namespace
}  // namespace console
