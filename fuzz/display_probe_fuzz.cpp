// libFuzzer target for what the display probe reads from outside: the first bytes that
// whatever listens on a display's socket sends back (X's setup answer, Wayland's
// events), and DISPLAY and SDL_VIDEODRIVER as the environment gives them. None may
// fault; a verdict, once given, holds however much more the server sends; an address
// is a local socket, a TCP port of X's, or none; and no driver whose server did not
// answer is handed to SDL.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "console/window/display_probe.h"
#include "fuzz_input.h"

namespace {

using console::DisplayVerdict;

// Every prefix of `answer` judged: a verdict given for one stays for all longer ones.
void judge_growing(DisplayVerdict (*judge)(std::span<const std::uint8_t>), std::span<const std::uint8_t> answer) {
  DisplayVerdict given = DisplayVerdict::Waiting;
  for (std::size_t size = 0; size <= answer.size(); ++size) {
    const DisplayVerdict verdict = judge(answer.first(size));
    fuzz::check(given == DisplayVerdict::Waiting || verdict == given);
    given = verdict;
  }
}

bool has_driver(const std::string& drivers, const std::string& driver) {
  return ("," + drivers + ",").find("," + driver + ",") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t lead = data[0];
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  const std::string text(rest.begin(), rest.end());
  switch (lead % 4) {
    case 0: judge_growing(console::judge_x_answer, rest); break;
    case 1: judge_growing(console::judge_wayland_answer, rest); break;
    case 2: {
      const console::XServerAddress address = console::x_server_address(text);
      fuzz::check(address.socket_path.empty() || address.host.empty());
      if (!address.host.empty()) fuzz::check(address.port >= 6000 && address.port <= 65535);
      if (!address.socket_path.empty()) fuzz::check(address.socket_path.rfind("/tmp/.X11-unix/X", 0) == 0);
      break;
    }
    default: {
      const console::DisplayServers answered{(lead & 4) != 0, (lead & 8) != 0};
      const std::string usable = console::usable_video_drivers(text, answered);
      fuzz::check(answered.x11 || !has_driver(usable, "x11"));
      fuzz::check(answered.wayland || !has_driver(usable, "wayland"));
      fuzz::check(usable.empty() ||
                  (usable.find(",,") == std::string::npos && usable.front() != ',' && usable.back() != ','));
      break;
    }
  }
  return 0;
}
