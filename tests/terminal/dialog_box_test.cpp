// The terminal's dialog box: the text inside a frame, the buttons always on its last
// inner row, whatever the length of the text.
#include "console/terminal/dialog_box.h"

#include <gtest/gtest.h>

#include <string>

#include "console/picture/screen_text.h"

namespace console {
namespace {

// The rows inside the box's frame, from its top border down to its bottom border.
struct Box {
  int top = 0;
  int bottom = 0;
};
Box box_of(const Frame& frame) {
  constexpr std::uint8_t TopLeft = 201, BottomLeft = 200;
  Box box;
  for (int row = 1; row <= Rows; ++row) {
    const std::string text = row_text(frame, row);
    if (text.find(static_cast<char>(TopLeft)) != std::string::npos) box.top = row;
    if (text.find(static_cast<char>(BottomLeft)) != std::string::npos) box.bottom = row;
  }
  return box;
}

TEST(DialogBox, TheButtonsShowWhateverTheLengthOfTheText) {
  struct Case {
    const char* what;
    DialogRequest request;
    std::string buttons;
    std::string last_text;  // the last text line that shows
  };
  std::string long_text;
  for (int line = 1; line <= 40; ++line) long_text += "line " + std::to_string(line) + "\n";
  long_text += "the end";
  const Case cases[] = {
      {"the run-time error",
       {DialogKind::RunTime, "Unhandled Error #5", "Line:12\nIllegal function call\nContinue?"},
       "Yes (Y)   No (N)",
       "Continue?"},
      {"the critical error",
       {DialogKind::Critical, "Critical Error #16", "Out of memory"},
       "OK (Enter)",
       "Out of memory"},
      {"a text longer than the screen", {DialogKind::RunTime, "Long", long_text}, "Yes (Y)   No (N)", "line 21"},
  };
  for (const Case& c : cases) {
    Frame frame;
    frame.cursor_visible = true;
    draw_dialog_box(frame, c.request);
    const Box box = box_of(frame);
    ASSERT_GT(box.bottom, box.top + 2) << c.what;
    EXPECT_GE(box.top, 1) << c.what;
    EXPECT_LE(box.bottom, Rows) << c.what;
    const std::string buttons_row = row_text(frame, box.bottom - 1);
    const auto at = buttons_row.find(c.buttons);
    ASSERT_NE(at, std::string::npos) << c.what << ": " << buttons_row;
    // Centred in the box: as much room on each side, within a column.
    const auto left = buttons_row.find(static_cast<char>(186));
    const auto right = buttons_row.rfind(static_cast<char>(186));
    const auto before = static_cast<long>(at - left);
    const auto after = static_cast<long>(right - (at + c.buttons.size() - 1));
    EXPECT_LE(std::abs(before - after), 1) << c.what << ": " << buttons_row;
    EXPECT_NE(row_text(frame, box.bottom - 3).find(c.last_text + " "), std::string::npos)
        << c.what << ": " << row_text(frame, box.bottom - 3);
    EXPECT_FALSE(frame.cursor_visible) << c.what;
  }
}

}  // namespace
}  // namespace console
