// Which X errors end the game as a close request and which are real failures.
#include "console/window/x_errors.h"

#include <gtest/gtest.h>

namespace console {
namespace {

// Varies error code, resource and own window row by row, so the verdict is seen to need all three:
// XBadWindow on 0x400002 means WindowGone, but on 0xA00001 it is a Failure.
TEST(XErrors, OnlyTheGameWindowGoneIsAClose) {
  constexpr unsigned long Own = 0x400002;
  // X.h defines BadValue and BadMatch as macros with these same numbers, so including it above
  // would break both declarations.
  constexpr int BadValue = 2;
  constexpr int BadMatch = 8;
  struct Case {
    const char* name;
    int error_code;
    unsigned long resource;
    // 0 means no window exists yet; both rows with it expect WhileOpening, even where the code is
    // XBadWindow.
    unsigned long own_window;
    XErrorMeaning meaning;
  };
  const Case cases[] = {
      {"own window gone (a wake-up sent to it)", XBadWindow, Own, Own, XErrorMeaning::WindowGone},
      {"own window gone (drawn on)", XBadDrawable, Own, Own, XErrorMeaning::WindowGone},
      {"another window gone", XBadWindow, 0xA00001, Own, XErrorMeaning::Failure},
      {"another drawable gone", XBadDrawable, 0xA00001, Own, XErrorMeaning::Failure},
      {"a bad value about the own window", BadValue, Own, Own, XErrorMeaning::Failure},
      {"a mismatch about the own window", BadMatch, Own, Own, XErrorMeaning::Failure},
      {"any error before the window exists", XBadWindow, Own, 0, XErrorMeaning::WhileOpening},
      {"another error before the window exists", BadValue, 0, 0, XErrorMeaning::WhileOpening},
  };
  for (const Case& c : cases) {
    // Names the row in a failure message, as every row fails at the same EXPECT_EQ line.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(x_error_meaning(c.error_code, c.resource, c.own_window), c.meaning);
  }
}

}  // namespace
}  // namespace console
