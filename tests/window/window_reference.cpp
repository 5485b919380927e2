// Renders what the window must show after a game routine has been given some keys:
// the routine runs on the headless console, the frame builder draws its screen.
// Writes <prefix>.0.rgb and <prefix>.8.rgb, raw 640 x 400 RGB in the two blink phases,
// for the end-to-end test to compare with a screenshot.
//
//   window_reference demo|adventure KEYS PREFIX
#include <cstdio>
#include <cstring>
#include <string>

#include "adventure/game.h"
#include "console/headless/headless_run.h"
#include "console/picture/frame_builder.h"
#include "tests/window/demo_game.h"

namespace {

bool write_rgb(const std::string& path, const console::FrameBuilder& builder) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const std::uint32_t* pixels = builder.pixels();
  for (int i = 0; i < console::PictureWidth * console::PictureHeight; ++i) {
    const unsigned char rgb[3] = {static_cast<unsigned char>(pixels[i] >> 16),
                                  static_cast<unsigned char>(pixels[i] >> 8), static_cast<unsigned char>(pixels[i])};
    std::fwrite(rgb, 1, 3, file);
  }
  return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: window_reference demo|adventure KEYS PREFIX\n", stderr);
    return 2;
  }
  console::GameRoutine routine = nullptr;
  if (std::strcmp(argv[1], "demo") == 0) routine = console::run_demo_game;
  if (std::strcmp(argv[1], "adventure") == 0) routine = adventure::run_game;
  if (!routine) {
    std::fprintf(stderr, "window_reference: no game routine '%s'\n", argv[1]);
    return 2;
  }
  console::HeadlessOptions options;
  options.run_time_answer = console::DialogAnswer::Yes;
  console::HeadlessRun run(routine, options);
  run.type(argv[2]);
  if (!run.settle()) {
    std::fputs("window_reference: the game did not settle\n", stderr);
    return 1;
  }
  const console::TextScreen screen = run.screen();
  for (const bool blink_on : {false, true}) {
    const console::Frame frame = console::frame_of(screen, blink_on);
    const int phase = blink_on ? 8 : 0;  // the reference files keep their names
    console::FrameBuilder builder;
    builder.build(frame);
    if (!write_rgb(std::string(argv[3]) + "." + std::to_string(phase) + ".rgb", builder)) {
      std::perror("window_reference");
      return 1;
    }
  }
  return 0;
}
