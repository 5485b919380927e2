// Bytes the terminal presentation writes for the game's own redraws: frames taken from
// the real game on the headless console, encoded as the terminal would be sent them.
// Prints, per colour depth, the bytes of each redraw and how many rows it changed.
#include <cstdio>
#include <string>

#include "adventure/game.h"
#include "console/headless/headless_run.h"
#include "console/terminal/frame_encoder.h"
#include "console/text/cp437.h"

namespace {

using console::Frame;

struct Update {
  std::size_t bytes = 0;
  int rows_changed = 0;
  std::size_t row_character_bytes = 0;  // the UTF-8 of every cell of the changed rows
};

Update measure(const Frame& before, const Frame& after, console::ColourDepth depth) {
  Update update;
  std::string out;
  console::encode_frame(&before, after, depth, out);
  update.bytes = out.size();
  for (int row = 1; row <= console::Rows; ++row) {
    bool changed = false;
    for (int column = 1; column <= console::Columns; ++column)
      changed |= before.at(row, column) != after.at(row, column);
    if (!changed) continue;
    ++update.rows_changed;
    std::string glyphs;
    for (int column = 1; column <= console::Columns; ++column)
      console::append_cp437(glyphs, after.at(row, column).character);
    update.row_character_bytes += glyphs.size();
  }
  return update;
}

// The frame of the screen the game settles on: what the display shows at once.
Frame settled_frame(console::HeadlessRun& run, const char* typed) {
  run.type(typed);
  run.settle();
  return console::frame_of(run.screen(), false);
}

}  // namespace

int main(int, char** argv) {
  const char* command = argv[0];
  console::HeadlessRun run(adventure::run_game);
  settled_frame(run, "");
  settled_frame(run, " ");                          // past the introduction
  const Frame typed = settled_frame(run, "xyzzy");  // a command no row of the table knows
  const Frame redrawn = settled_frame(run, "\r");
  const Frame typed_move = settled_frame(run, "north");
  const Frame moved = settled_frame(run, "\r");

  const struct {
    const char* name;
    console::ColourDepth depth;
  } depths[] = {{"direct", console::ColourDepth::Direct},
                {"256", console::ColourDepth::Indexed256},
                {"16", console::ColourDepth::Ansi16}};
  // figure | target | value | command, as bench/terminal/run prints every figure.
  for (const auto& depth : depths) {
    const Update nothing = measure(typed, redrawn, depth.depth);
    const Update move = measure(typed_move, moved, depth.depth);
    std::printf(
        "bytes for a redraw that changes nothing, encoder, %s colour | <= 300 | %zu bytes (%d row changed: the typed "
        "command cleared) | %s\n",
        depth.name, nothing.bytes, nothing.rows_changed, command);
    std::printf(
        "bytes for a move, encoder, %s colour | <= the changed rows' %zu bytes of characters + escapes | %zu bytes (%d "
        "rows changed) | %s\n",
        depth.name, move.row_character_bytes, move.bytes, move.rows_changed, command);
  }
  std::string full;
  console::encode_frame(nullptr, moved, console::ColourDepth::Direct, full);
  std::printf("bytes for a full draw, for comparison, direct colour | - | %zu bytes | %s\n", full.size(), command);
  run.presentation().send_close();
  run.wait_for_end();
  return 0;
}
