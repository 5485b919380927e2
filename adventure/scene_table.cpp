/*
 * Prints a location's scene from row k - 1, keeping inner blank lines such as the third of 26.
 */
#include "adventure/scene_table.h"

#include "console/text_console.h"

namespace adventure {

void show_scene(LocationId location) {
  if (!is_location(location)) return;
  const Scene& scene = SceneTable[location - 1];
  for (int i = 0; i < scene.line_count(); ++i) console::print_line(scene.lines[i]);
}

}  // namespace adventure
