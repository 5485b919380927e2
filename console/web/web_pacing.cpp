#include "console/web/web_pacing.h"

#include <emscripten.h>

namespace console {
namespace {

// Suspends the game until page_resume_game is called; the page runs meanwhile.
// JavaScript, which the formatter would take for C++:
// clang-format off
EM_ASYNC_JS(void, page_suspend_game, (), {
  await new Promise(resolve => { Module.dunmarrowResume = resolve; });
});
// clang-format on

// Resumes a suspended game once the page's current event is done (a promise's turn),
// never inside it: the game does not run within a call from the page.
// JavaScript, which the formatter would take for C++:
// clang-format off
EM_JS(void, page_resume_game, (), {
  const resume = Module.dunmarrowResume;
  Module.dunmarrowResume = null;
  if (resume) resume();
});
// clang-format on

}  // namespace

void WebPacing::wake() {
  OneThreadPacing::wake();
  page_resume_game();
}

void WebPacing::settle_until_woken(std::uint64_t seen) {
  settled_now_ = true;
  run_settled();
  while (wake_count() == seen) page_suspend_game();
  settled_now_ = false;
}

void WebPacing::pause_until(TimePoint when) {
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(when - now());
  if (wait.count() > 0) emscripten_sleep(static_cast<unsigned>(wait.count()));
}

void WebPacing::give_way() { emscripten_sleep(0); }

void WebPacing::suspend_for_good() {
  for (;;) page_suspend_game();
}

}  // namespace console
