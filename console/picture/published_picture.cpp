/*
 * Copies the rows of the latest build into the shared pixels and widens the range that take()
 * later uploads and resets.
 */
#include "console/picture/published_picture.h"

#include <algorithm>
#include <cstring>

namespace console {

bool PublishedPicture::publish(const FrameBuilder& builder, const Frame& frame) {
  std::lock_guard lock(mutex_);
  const int first = builder.first_changed_row();
  const int last = builder.last_changed_row();
  if (first <= last) {
    const std::size_t begin = static_cast<std::size_t>(first) * GlyphHeight * PictureWidth;
    const std::size_t end = static_cast<std::size_t>(last + 1) * GlyphHeight * PictureWidth;
    std::memcpy(pixels_.data() + begin, builder.pixels() + begin, (end - begin) * sizeof(std::uint32_t));
    // Widened, not replaced: with rows 2 to 3 still untaken and row 7 changed now, take() uploads
    // 2 to 7.
    first_changed_row_ = std::min(first_changed_row_, first);
    last_changed_row_ = std::max(last_changed_row_, last);
  }
  frame_ = frame;
  const bool wake = !waiting_;
  waiting_ = true;
  return wake;
}

}  // namespace console
