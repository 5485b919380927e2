/*
 * Prompts for one line, normalises it and runs the effect of the first table row whose words and
 * location both fit. Effects work on the caller's GameState, but only the moves change it; the
 * others show a screen and wait for a key, or end the program. When an effect returns, the game
 * loop clears the screen and redraws the scene, so no effect has to restore what it covered.
 */
#include "adventure/command_step.h"

#include <span>
#include <string_view>

#include "adventure/colours.h"
#include "adventure/command_line.h"
#include "adventure/exit_table.h"
#include "adventure/story_text.h"
#include "console/text_console.h"

namespace adventure {
namespace {

// clang-format off
constexpr std::string_view HelpScreen[] = {
  "Here is a list of some basic commands that may help...",
  "",
  "LOOK - Check for available exits",
  "NORTH, SOUTH, EAST, OR WEST - Directions that you can move in this game",
  "TALK - Talk to people",
  "HELP - Brings you to this menu",
  "END - Quits the game",
  "",
  "PRESS ANY KEY...",
};
// clang-format on

void print_lines(std::span<const std::string_view> lines) {
  for (const std::string_view line : lines) console::print_line(line);
}

// A screen of its own that stays up until a key is pressed.
void show_screen(std::span<const std::string_view> lines) {
  console::clear_screen();
  print_lines(lines);
  console::wait_for_key();
}

[[noreturn]] void quit(GameState&) { console::end_program(); }

void help(GameState&) { show_screen(HelpScreen); }

void look(GameState& state) {
  console::clear_screen();
  // The line depends on the location, so this screen cannot be a constant array like the others.
  show_exits_message(state.location);
  console::print_line("");
  console::print_line("Press any key...");
  console::wait_for_key();
}

// One step only: the way is looked up once, from where the command was typed.
void move(GameState& state, Direction direction) {
  // From location 1, north gives 2 and the player moves there; south gives nothing, so the
  // location stays and no message appears.
  if (const auto destination = exit_for(state.location, direction)) state.location = *destination;
}
void go_north(GameState& state) { move(state, Direction::North); }
void go_east(GameState& state) { move(state, Direction::East); }
void go_south(GameState& state) { move(state, Direction::South); }
void go_west(GameState& state) { move(state, Direction::West); }

void talk(GameState&) { show_screen(TalkScreen); }
void examine_old_man(GameState&) { show_screen(OldManScreen); }
void examine_body(GameState&) { show_screen(BodyScreen); }

[[noreturn]] void punch_old_man(GameState&) {
  show_screen(PunchScreen);
  show_ending();
}

// Zero is free for this meaning because locations are numbered from 1.
constexpr LocationId AnyLocation = 0;

struct Command {
  std::span<const std::string_view> words;
  LocationId location;  // where the command means something, or AnyLocation
  void (*effect)(GameState&);
};

// Words are compared byte for byte with a normalised command, so they must be written in capitals
// without outer spaces; a lower-case entry could never match.
constexpr std::string_view QuitWords[] = {"END", "QUIT", "EXIT", "Q"};
constexpr std::string_view HelpWords[] = {"HELP", "H"};
constexpr std::string_view LookWords[] = {"LOOK", "L"};
constexpr std::string_view NorthWords[] = {"GO NORTH", "NORTH", "N"};
constexpr std::string_view EastWords[] = {"GO EAST", "EAST", "E"};
constexpr std::string_view SouthWords[] = {"GO SOUTH", "SOUTH", "S"};
constexpr std::string_view WestWords[] = {"GO WEST", "WEST", "W"};
constexpr std::string_view TalkWords[] = {"TALK"};
constexpr std::string_view ExamineOldManWords[] = {"EXAMINE OLDMAN"};
constexpr std::string_view ExamineBodyWords[] = {"EXAMINE BODY"};
constexpr std::string_view PunchOldManWords[] = {"PUNCH OLDMAN"};

// Tried in this order; no command matches more than one row.
// clang-format off
constexpr Command CommandTable[] = {
  {QuitWords,          AnyLocation,    quit},
  {HelpWords,          AnyLocation,    help},
  {LookWords,          AnyLocation,    look},
  {NorthWords,         AnyLocation,    go_north},
  {EastWords,          AnyLocation,    go_east},
  {SouthWords,         AnyLocation,    go_south},
  {WestWords,          AnyLocation,    go_west},
  {TalkWords,          OldManLocation, talk},
  {ExamineOldManWords, OldManLocation, examine_old_man},
  {ExamineBodyWords,   BodyLocation,   examine_body},
  {PunchOldManWords,   OldManLocation, punch_old_man},
};
// clang-format on
static_assert(std::size(CommandTable) == 11);

bool matches(const Command& entry, const CommandLine& command, LocationId location) {
  // TALK typed at location 29 stops here and is ignored like an unknown word; at 30 it goes on to
  // the word comparison.
  if (entry.location != AnyLocation && entry.location != location) return false;
  for (const std::string_view word : entry.words) {
    // The whole command must equal the word: "GO  NORTH" with two inner spaces matches nothing,
    // and neither does an empty line.
    if (command == word) return true;
  }
  return false;
}

}  // namespace

void run_command_step(GameState& state) {
  console::print_line("");
  console::print_text("> ");
  const console::LineRead read = console::read_line(true);
  // The program is ending: the line was cut short and means nothing.
  if (read.stopped) console::halt_game_thread();

  const CommandLine command = normalise_command(read.line);
  for (const Command& entry : CommandTable) {
    if (matches(entry, command, state.location)) {
      entry.effect(state);
      // Stop after one effect: a move has already changed the location, and later rows would be
      // tested against the new one.
      return;
    }
  }
}

void show_ending() {
  // The same pair as at the start: nothing visible changes.
  console::set_colors(TextColour, BackgroundColour);
  console::clear_screen();
  print_lines(ClosingScene);
  // Without this wait the program would end as soon as the scene was printed.
  console::wait_for_key();
  console::end_program();
}

}  // namespace adventure
