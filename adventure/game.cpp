// The game loop: colours, the introduction, then a redraw of title box and scene and
// one command, over and over until a command or the player ends the program.
#include "adventure/game.h"

#include <string_view>

#include "adventure/colours.h"
#include "adventure/command_step.h"
#include "adventure/game_state.h"
#include "adventure/place_record.h"
#include "adventure/scene_table.h"
#include "adventure/story_text.h"
#include "console/text_console.h"

namespace adventure {
namespace {

inline constexpr int TitleBoxWidth = 65;

// clang-format off
constexpr std::string_view TitleBox[] = {
  "=================================================================",
  "I                     Dunmarrow                                 I",
  "I                   Written by: Quenholt                        I",
  "=================================================================",
};
// clang-format on

constexpr bool title_box_well_formed() {
  for (const std::string_view line : TitleBox) {
    if (line.size() != TitleBoxWidth) return false;
  }
  return TitleBox[1].find("Dunmarrow") == 22 && TitleBox[2].find("Written by: Quenholt") == 20 &&
         TitleBox[1].front() == 'I' && TitleBox[1].back() == 'I' && TitleBox[2].front() == 'I' &&
         TitleBox[2].back() == 'I';
}
static_assert(title_box_well_formed(), "65 wide, the title from column 23, the credit from column 21");

void show_introduction() {
  for (const std::string_view line : IntroductionStory) console::print_line(line);
  console::print_line("");
  console::print_line(IntroductionQuestion);
  // Any key goes on; the question has no other answer.
  console::wait_for_key();
}

void draw_title_box() {
  for (const std::string_view line : TitleBox) console::print_line(line);
}

}  // namespace

void run_game() {
  GameState state;
  console::set_colors(TextColour, BackgroundColour);
  console::clear_screen();
  // A story cut off in an earlier run goes on where it stood, as after a move there.
  if (const auto kept = state_from_place(console::kept_place())) {
    state = *kept;
  } else {
    show_introduction();
  }
  for (;;) {
    console::clear_screen();
    draw_title_box();
    console::print_line("");
    console::print_line("");
    show_scene(state.location);
    const LocationId before = state.location;
    run_command_step(state);
    if (state.location != before) console::keep_place(place_record(state));
  }
}

}  // namespace adventure
