// The player's place on the page: the browser's storage of the page's origin, through
// page.js, which owns its key. A reload or a tab the browser reclaims keeps it; the
// page's "Start again" forgets it. All on the page's one thread.
#pragma once

#include <string>
#include <string_view>

#include "console/program/kept_place.h"

namespace console {

class PagePlace final : public PlaceStore {
 public:
  void write(std::string_view record) override;
  void remove() override;
};

// The place an earlier visit kept, where the game takes it up; else empty.
std::string page_place_at_start(bool (*accepts)(std::string_view record));

}  // namespace console
