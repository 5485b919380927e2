// A thousand scripted commands played through the headless console, timed per command:
// the wall time (mostly the line editor's 10 ms pause per key, by design) and the CPU
// time of the game thread itself, which is what a command and its redraw cost. It also
// counts the frames shown, and among them those that caught a redraw half done: a
// cleared screen without its title box. And what keeping the player's place costs a move.
#include <pthread.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "adventure/game.h"
#include "console/headless/headless_run.h"
#include "console/posix/place_file.h"
#include "tests/story/story_fixture.h"

namespace {

// The game thread's CPU clock, published by the game routine as it starts.
std::atomic<clockid_t> game_thread_clock{0};
std::atomic<bool> game_thread_clock_ready{false};

void timed_game() {
  clockid_t clock = 0;
  pthread_getcpuclockid(pthread_self(), &clock);
  game_thread_clock.store(clock);
  game_thread_clock_ready.store(true, std::memory_order_release);
  adventure::run_game();
}

double seconds_on(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double process_cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Step {
  std::string line;
  bool shows_a_screen;  // LOOK and HELP wait for a key before the redraw
};

// From location 1 to 30 by the story's walk (tests/story) and back, the directions in
// their three forms, with LOOK, HELP and lines that match nothing along the way. It ends
// where it began, so it repeats.
std::vector<Step> round_trip() {
  const std::string walk(story_fixture::WalkSteps);
  const auto word = [](char letter) -> std::string {
    switch (letter) {
      case 'N': return "north";
      case 'E': return "east";
      case 'S': return "south";
      default: return "west";
    }
  };
  const auto back = [](char letter) {
    switch (letter) {
      case 'N': return 'S';
      case 'E': return 'W';
      case 'S': return 'N';
      default: return 'E';
    }
  };
  std::string moves = walk;
  for (auto step = walk.rbegin(); step != walk.rend(); ++step) moves.push_back(back(*step));

  std::vector<Step> steps;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const std::string forms[] = {std::string(1, moves[i]), word(moves[i]), "Go " + word(moves[i])};
    steps.push_back({forms[i % 3], false});
    if (i % 3 == 0) steps.push_back({"look", true});
    if (i % 4 == 0) steps.push_back({"  xyzzy plugh  ", false});
    if (i % 5 == 0) steps.push_back({"h", true});
  }
  return steps;
}

// Display loop thread: every screen of the game has text on its first row, so a frame
// in the game's colours whose first row is blank shows a redraw that has only cleared.
std::atomic<long> frames_shown{0};
std::atomic<long> frames_torn{0};
void count_frame(const console::Frame& frame) {
  ++frames_shown;
  constexpr std::uint8_t BlackOnGreen = 0x20;
  for (int column = 1; column <= console::Columns; ++column) {
    const console::TextCell cell = frame.at(1, column);
    if (cell.character != ' ' || cell.attribute != BlackOnGreen) return;
  }
  ++frames_torn;
}

void BM_ScriptedCommand(benchmark::State& state) {
  game_thread_clock_ready.store(false);
  console::HeadlessOptions options;
  options.on_frame = count_frame;
  console::HeadlessRun run(timed_game, options);
  if (!run.settle()) state.SkipWithError("the introduction did not come");
  run.press({console::Key::Down});
  if (!run.settle()) state.SkipWithError("the first redraw did not come");
  while (!game_thread_clock_ready.load(std::memory_order_acquire)) {
  }
  const clockid_t game_clock = game_thread_clock.load();

  const std::vector<Step> script = round_trip();
  const double game_start = seconds_on(game_clock);
  const double process_start = process_cpu_seconds();
  frames_shown = 0;
  frames_torn = 0;
  double game_most = 0;
  std::size_t next = 0;
  for (auto _ : state) {
    const Step& step = script[next++ % script.size()];
    const double before = seconds_on(game_clock);
    run.type(step.line);
    run.type("\r");
    if (step.shows_a_screen) {
      if (!run.settle()) state.SkipWithError("a screen did not come");
      run.press({console::Key::Down});
    }
    if (!run.settle()) state.SkipWithError("the redraw did not come");
    game_most = std::max(game_most, seconds_on(game_clock) - before);
  }
  const double game_total = seconds_on(game_clock) - game_start;
  const double process_total = process_cpu_seconds() - process_start;

  using benchmark::Counter;
  state.counters["game_cpu_us"] = Counter(game_total * 1e6, Counter::kAvgIterations);
  state.counters["game_cpu_max_us"] = Counter(game_most * 1e6);
  state.counters["process_cpu_us"] = Counter(process_total * 1e6, Counter::kAvgIterations);
  state.counters["frames"] = Counter(static_cast<double>(frames_shown.load()));
  state.counters["torn_frames"] = Counter(static_cast<double>(frames_torn.load()));
}
BENCHMARK(BM_ScriptedCommand)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

// A move and its redraw, typed at once, with the player's place kept in a real place file
// (argument 1) or not kept (0): what keeping costs the command, on the clock the player
// waits by, from the first key to the game waiting again. The file is written by a
// thread of its own, whose flush to the disk no command waits for.
void BM_MoveKeepingThePlace(benchmark::State& state) {
  const bool keeping = state.range(0) != 0;
  char pattern[] = "/tmp/dunmarrow-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) state.SkipWithError("no directory for the place");
  const std::string directory = pattern;
  std::string problem;
  auto file = keeping ? console::PlaceFile::open(directory, problem) : nullptr;
  if (keeping && !file) state.SkipWithError(problem.c_str());
  console::KeptPlace kept(file.get(), {});
  console::HeadlessOptions options = console::quick_typing();
  options.kept_place = &kept;
  {
    console::HeadlessRun run(adventure::run_game, options);
    if (!run.settle()) state.SkipWithError("the introduction did not come");
    run.press({console::Key::Down});
    if (!run.settle()) state.SkipWithError("the first redraw did not come");
    // From the first place to the second and back: a move every time.
    const char* moves[] = {"n\r", "s\r"};
    std::size_t next = 0;
    for (auto _ : state) {
      run.type(moves[next++ % 2]);
      if (!run.settle()) state.SkipWithError("the redraw did not come");
    }
    run.press({console::Key::Break});
    run.wait_for_end();
  }
  kept.finish();
  file.reset();
  std::remove((directory + "/place").c_str());
  rmdir(directory.c_str());
}
// What the game thread itself spends keeping a place: the hand-over to the file's
// writer, with the writer busy flushing the places before it.
void BM_KeepAPlace(benchmark::State& state) {
  char pattern[] = "/tmp/dunmarrow-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) state.SkipWithError("no directory for the place");
  const std::string directory = pattern;
  std::string problem;
  auto file = console::PlaceFile::open(directory, problem);
  if (!file) state.SkipWithError(problem.c_str());
  console::KeptPlace kept(file.get(), {});
  int location = 0;
  for (auto _ : state) kept.keep("dunmarrow place 1 " + std::to_string(location++ % 30 + 1) + "\n");
  kept.finish();
  file.reset();
  std::remove((directory + "/place").c_str());
  rmdir(directory.c_str());
}
BENCHMARK(BM_KeepAPlace)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK(BM_MoveKeepingThePlace)->Arg(0)->Arg(1)->Iterations(400)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
