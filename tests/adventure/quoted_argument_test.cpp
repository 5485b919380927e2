// A refused argument is shown quoted, with no byte that a terminal would act on.
#include "adventure/quoted_argument.h"

#include <gtest/gtest.h>

#include <string>

namespace adventure {
namespace {

struct QuoteCase {
  std::string argument;
  std::string quoted;
};

const QuoteCase QuoteCases[] = {
    {"--helps", "'--helps'"},
    {"", "''"},
    {"two words", "'two words'"},
    // A window title request (OSC 0), as a terminal would obey it raw.
    {"\x1b]0;x\a", "$'\\033'']0;x'$'\\a'"},
    {"a\tb\nc\r", "'a'$'\\t''b'$'\\n''c'$'\\r'"},
    {"it's", "'it'$'\\'''s'"},
    {std::string("nul\0", 4), "'nul'$'\\000'"},
    // DEL, a C1 control written in UTF-8 (CSI), and a letter beyond ASCII.
    {"\x7f\xc2\x9b\xc3\xa9", "$'\\177\\302\\233\\303\\251'"},
};

TEST(QuotedArgument, EscapesEveryByteThatIsNotPrintableAscii) {
  for (const auto& c : QuoteCases) {
    SCOPED_TRACE(c.quoted);
    const std::string quoted = quoted_argument(c.argument);
    EXPECT_EQ(quoted, c.quoted);
    for (const char byte : quoted) {
      EXPECT_TRUE(byte >= 0x20 && byte < 0x7F) << "raw byte " << int(static_cast<unsigned char>(byte));
    }
  }
}

}  // namespace
}  // namespace adventure
