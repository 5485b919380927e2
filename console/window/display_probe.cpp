#include "console/window/display_probe.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

namespace console {
namespace {

using Clock = std::chrono::steady_clock;

bool named(const char* value) { return value && *value; }

using Verdict = DisplayVerdict;

// The opening of one connection: connected, its first request sent, and the server's
// first answer read and judged.
struct Handshake {
  int fd = -1;
  bool connected = false;
  const std::vector<std::uint8_t>* request = nullptr;
  std::size_t sent = 0;
  std::vector<std::uint8_t> answer;
  Verdict (*judge)(std::span<const std::uint8_t> answer) = nullptr;
  Verdict verdict = Verdict::Waiting;
  bool x11 = false;  // an X server's, else a Wayland compositor's

  Handshake() = default;
  Handshake(const Handshake&) = delete;
  Handshake& operator=(const Handshake&) = delete;
  Handshake(Handshake&& other) noexcept { *this = std::move(other); }
  Handshake& operator=(Handshake&& other) noexcept {
    std::swap(fd, other.fd);
    connected = other.connected;
    request = other.request;
    sent = other.sent;
    answer = std::move(other.answer);
    judge = other.judge;
    verdict = other.verdict;
    x11 = other.x11;
    return *this;
  }
  ~Handshake() {
    if (fd >= 0) ::close(fd);
  }
};

// ---- X ----

// The connection setup of the X protocol, version 11.0, least significant byte first
// ('l'), with no authorization: whatever the server thinks of that, it answers with a
// header of 8 bytes whose first says Failed (0), Success (1) or Authenticate (2).
// Whether it lets this program in is for Xlib to find out, with the user's cookie.
const std::vector<std::uint8_t> XSetupRequest = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// ---- Wayland ----

// wl_display.get_registry (new id 2), then wl_display.sync (new id 3): a compositor
// answers with the registry's globals and then the callback's done event. Wayland's
// wire format is in the machine's own byte order.
std::vector<std::uint8_t> wayland_message(std::uint32_t object, std::uint32_t opcode, std::uint32_t argument) {
  const std::uint32_t words[3] = {object, (12U << 16) | opcode, argument};
  std::vector<std::uint8_t> bytes(sizeof words);
  std::memcpy(bytes.data(), words, sizeof words);
  return bytes;
}
const std::vector<std::uint8_t> WaylandRoundTrip = [] {
  std::vector<std::uint8_t> bytes = wayland_message(1, 1, 2);
  const std::vector<std::uint8_t> sync = wayland_message(1, 0, 3);
  bytes.insert(bytes.end(), sync.begin(), sync.end());
  return bytes;
}();

// ---- Connecting ----

// A connection begun on a stream socket without waiting, or -1 when it failed at once.
int begin_connect(int family, const sockaddr* address, socklen_t length, bool& connected) {
  const int fd = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, address, length) == 0) {
    connected = true;
    return fd;
  }
  // (A local socket whose server takes no more connections says EAGAIN: as good as
  // silent.)
  if (errno == EINPROGRESS) {
    connected = false;
    return fd;
  }
  ::close(fd);
  return -1;
}

void add_local(std::vector<Handshake>& handshakes, const std::string& path, bool abstract, bool x11,
               const std::vector<std::uint8_t>& request, Verdict (*judge)(std::span<const std::uint8_t>)) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t offset = abstract ? 1 : 0;
  if (path.size() + offset >= sizeof address.sun_path) return;
  std::memcpy(address.sun_path + offset, path.data(), path.size());
  const auto length =
      static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
  Handshake handshake;
  handshake.fd = begin_connect(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length, handshake.connected);
  if (handshake.fd < 0) return;
  handshake.request = &request;
  handshake.judge = judge;
  handshake.x11 = x11;
  handshakes.push_back(std::move(handshake));
}

// The host's addresses, looked up within the deadline: a name server that does not
// answer is no better than a display that does not. The lookup runs on a thread of its
// own, left to finish alone (and free what it found) when the deadline passes first.
std::vector<Handshake> connect_tcp(const std::string& host, int port, Clock::time_point deadline) {
  struct Lookup {
    std::mutex mutex;  // guards all below
    std::condition_variable done_changed;
    bool done = false;
    bool abandoned = false;
    addrinfo* result = nullptr;
  };
  std::vector<Handshake> handshakes;
  auto lookup = std::make_shared<Lookup>();
  try {
    std::thread([lookup, host, service = std::to_string(port)] {
      addrinfo hints{};
      hints.ai_socktype = SOCK_STREAM;
      addrinfo* result = nullptr;
      if (getaddrinfo(host.c_str(), service.c_str(), &hints, &result) != 0) result = nullptr;
      const std::lock_guard lock(lookup->mutex);
      if (lookup->abandoned) {
        if (result) freeaddrinfo(result);
        return;
      }
      lookup->result = result;
      lookup->done = true;
      lookup->done_changed.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    return handshakes;  // no thread to be had: no display either
  }
  addrinfo* result = nullptr;
  {
    std::unique_lock lock(lookup->mutex);
    if (!lookup->done_changed.wait_until(lock, deadline, [&] { return lookup->done; })) {
      lookup->abandoned = true;
      return handshakes;
    }
    result = lookup->result;
  }
  for (const addrinfo* at = result; at && handshakes.size() < 4; at = at->ai_next) {
    Handshake handshake;
    handshake.fd = begin_connect(at->ai_family, at->ai_addr, at->ai_addrlen, handshake.connected);
    if (handshake.fd < 0) continue;
    handshake.request = &XSetupRequest;
    handshake.judge = judge_x_answer;
    handshake.x11 = true;
    handshakes.push_back(std::move(handshake));
  }
  if (result) freeaddrinfo(result);
  return handshakes;
}

// One step of a handshake whose socket poll found ready.
void advance(Handshake& handshake, short events) {
  if (!handshake.connected) {
    if (!(events & (POLLOUT | POLLERR | POLLHUP))) return;
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(handshake.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
      handshake.verdict = Verdict::Silent;
      return;
    }
    handshake.connected = true;
  }
  const std::vector<std::uint8_t>& request = *handshake.request;
  while (handshake.sent < request.size()) {
    const ssize_t sent =
        send(handshake.fd, request.data() + handshake.sent, request.size() - handshake.sent, MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN) handshake.verdict = Verdict::Silent;
      return;
    }
    handshake.sent += static_cast<std::size_t>(sent);
  }
  if (!(events & (POLLIN | POLLHUP | POLLERR))) return;
  std::uint8_t buffer[4096];
  const ssize_t got = read(handshake.fd, buffer, sizeof buffer);
  if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
    handshake.verdict = Verdict::Silent;  // hung up
    return;
  }
  if (got > 0) {
    handshake.answer.insert(handshake.answer.end(), buffer, buffer + got);
    handshake.verdict = handshake.judge(handshake.answer);
  }
}

// Runs the handshakes until each has its verdict, an X server has answered (SDL tries X
// first), or the deadline.
void run_handshakes(std::vector<Handshake>& handshakes, Clock::time_point deadline) {
  for (;;) {
    std::vector<pollfd> polled;
    std::vector<Handshake*> waiting;
    for (Handshake& handshake : handshakes) {
      if (handshake.x11 && handshake.verdict == Verdict::Answered) return;
      if (handshake.verdict != Verdict::Waiting) continue;
      const bool writing = !handshake.connected || handshake.sent < handshake.request->size();
      polled.push_back({handshake.fd, static_cast<short>(writing ? POLLOUT : POLLIN), 0});
      waiting.push_back(&handshake);
    }
    if (waiting.empty()) return;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return;
    const int ready = poll(polled.data(), polled.size(), static_cast<int>(left));
    if (ready < 0 && errno != EINTR) return;
    for (std::size_t i = 0; ready > 0 && i < polled.size(); ++i) {
      if (polled[i].revents) advance(*waiting[i], polled[i].revents);
    }
  }
}

}  // namespace

DisplayVerdict judge_x_answer(std::span<const std::uint8_t> answer) {
  if (answer.size() < 8) return Verdict::Waiting;
  return answer[0] <= 2 ? Verdict::Answered : Verdict::Silent;
}

DisplayVerdict judge_wayland_answer(std::span<const std::uint8_t> answer) {
  std::size_t at = 0;
  while (answer.size() - at >= 8) {
    std::uint32_t header[2];
    std::memcpy(header, answer.data() + at, sizeof header);
    const std::uint32_t size = header[1] >> 16;
    const std::uint32_t opcode = header[1] & 0xFFFF;
    if (size < 8) return Verdict::Silent;                         // not Wayland
    if (header[0] == 3 && opcode == 0) return Verdict::Answered;  // wl_callback.done
    if (header[0] == 1 && opcode == 0) return Verdict::Silent;    // wl_display.error
    at += size;
    if (at > answer.size()) break;
  }
  return Verdict::Waiting;
}

XServerAddress x_server_address(const std::string& display) {
  XServerAddress address;
  // [protocol/][host]:number[.screen]
  const std::size_t colon = display.rfind(':');
  if (colon == std::string::npos || (colon > 0 && display[colon - 1] == ':')) return address;  // DECnet: no
  std::string host = display.substr(0, colon);
  std::string protocol;
  if (const std::size_t slash = host.find('/'); slash != std::string::npos) {
    protocol = host.substr(0, slash);
    host = host.substr(slash + 1);
  }
  const std::string rest = display.substr(colon + 1);
  std::size_t digits = 0;
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
  if (digits == 0 || digits > 5 || (digits < rest.size() && rest[digits] != '.')) return address;
  const int number = std::atoi(rest.substr(0, digits).c_str());
  if ((protocol.empty() && (host.empty() || host == "unix")) || protocol == "unix") {
    if (!host.empty() && host != "unix") return address;
    address.socket_path = "/tmp/.X11-unix/X" + std::to_string(number);
  } else if ((protocol.empty() || protocol == "tcp" || protocol == "inet" || protocol == "inet6") && !host.empty()) {
    if (number > 65535 - 6000) return address;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    address.host = host;
    address.port = 6000 + number;
  }
  return address;
}

std::string usable_video_drivers(const std::string& wanted, DisplayServers answered) {
  std::string usable;
  for (std::size_t at = 0; at <= wanted.size();) {
    std::size_t comma = wanted.find(',', at);
    if (comma == std::string::npos) comma = wanted.size();
    const std::string driver = wanted.substr(at, comma - at);
    at = comma + 1;
    if (driver.empty() || (driver == "x11" && !answered.x11) || (driver == "wayland" && !answered.wayland)) continue;
    if (!usable.empty()) usable += ',';
    usable += driver;
  }
  return usable;
}

DisplayServers probe_display_servers() {
  const auto deadline = Clock::now() + DisplayAnswerDeadline;
  std::vector<Handshake> handshakes;
  // NOLINTBEGIN(concurrency-mt-unsafe): no other thread reads or changes the environment
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
  // NOLINTEND(concurrency-mt-unsafe)
  if (named(wayland)) {
    // WAYLAND_DISPLAY names a socket in XDG_RUNTIME_DIR, or is a path of its own.
    const std::string name = wayland;
    if (name[0] == '/') {
      add_local(handshakes, name, false, false, WaylandRoundTrip, judge_wayland_answer);
    } else if (named(runtime_dir)) {
      add_local(handshakes, std::string(runtime_dir) + "/" + name, false, false, WaylandRoundTrip,
                judge_wayland_answer);
    }
  }
  if (named(x11)) {
    const XServerAddress address = x_server_address(x11);
    if (!address.socket_path.empty()) {
      // Where Xlib looks, in its order: the abstract socket, then the file.
      add_local(handshakes, address.socket_path, true, true, XSetupRequest, judge_x_answer);
      add_local(handshakes, address.socket_path, false, true, XSetupRequest, judge_x_answer);
    } else if (!address.host.empty()) {
      for (Handshake& handshake : connect_tcp(address.host, address.port, deadline)) {
        handshakes.push_back(std::move(handshake));
      }
    }
  }
  run_handshakes(handshakes, deadline);
  DisplayServers servers;
  for (const Handshake& handshake : handshakes) {
    if (handshake.verdict != Verdict::Answered) continue;
    (handshake.x11 ? servers.x11 : servers.wayland) = true;
  }
  return servers;
}

}  // namespace console
