// The story as the player walks it: for each location the lines shown under the title
// box. 1-8 the town's main street by night, 9 the road out, 10-14 the dark valley, 15
// the welcome sign, 16-22 the same town by day, 23 the banner, 24-25 the park, 26-30
// the old man at his hot-dog cart.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "adventure/location.h"

namespace adventure {

inline constexpr int MaxSceneLines = 6;

// Each line takes one row as it stands: at most 79 characters, so none wraps. An empty
// line is a blank row; a scene never ends on one.
struct Scene {
  LocationId location;
  std::array<std::string_view, MaxSceneLines> lines;

  constexpr int line_count() const {
    int count = 0;
    for (int i = 0; i < MaxSceneLines; ++i) {
      if (!lines[i].empty()) count = i + 1;
    }
    return count;
  }
};

// The valley lines of 11 to 14 are one line: the player cannot tell these places apart.
inline constexpr std::string_view DarkValley = "It is dark. You feel your way on through the valley, stone by stone.";

// clang-format off
inline constexpr Scene SceneTable[] = {
  {1, {"The small town lies still under the night. Something holds it in its grip.",
       "You cannot see it, but you can feel it watching you."}},
  {2, {"The air turns cold. The fog closes in around you like a wet hand."}},
  {3, {"You walk down the main street. No light burns in any window.",
       "A dog darts across the road in front of you and is gone into the fog."}},
  {4, {"The shop windows are boarded up. On every board: EVERYONE HERE IS DEAD."}},
  {5, {"One by one the old street lamps flicker on against the dark.",
       "Somewhere in the fog a dog howls, long and high, as if it were in pain."}},
  {6, {"A small cinema stands on the corner. Letters are missing from its sign.",
       "The only film on show tonight is called HELP US."}},
  {7, {"Nothing here feels real. The street sways a little under your feet.",
       "It is a dream, you tell yourself. Or a ride at the fair. Soon it will stop."}},
  {8, {"You come to the edge of town. The last few street lamps stand in a row.",
       "They flicker as you pass them, harder and harder.",
       "Their light beats on and off, on and off, like a heart."}},
  {9, {"A small dirt road leads out of town between the dead fields.",
       "Once it was the only way to the world outside. No wheel has used it in years."}},
  {10, {"You cross into a rocky valley. The night is black and the stones are sharp.",
        "Far behind you the street lamps of the town go out, one by one."}},
  {11, {DarkValley}},
  {12, {DarkValley}},
  {13, {DarkValley}},
  {14, {DarkValley}},
  {15, {"A flash of white light fills the valley. For a moment you are blind.",
        "When you can see again, you stand before a wooden sign by the road.",
        "It reads: WELCOME TO DUNMARROW."}},
  {16, {"Day breaks. The fog lifts, and the town lies before you in the sun.",
        "You hear doors, footsteps, a bicycle bell: the sounds of an ordinary day.",
        "But there is no one in the street. No one at all."}},
  {17, {"Cars pass and horns sound. People laugh and talk just out of sight.",
        "It is only an echo. The life that made these sounds left here long ago."}},
  {18, {"Ahead of you something lies in the middle of the road. It is a body."}},
  {19, {"Further down, the shops are boarded up again. The writing has changed.",
        "It says: YOU ARE DEAD. LEAVE BEFORE HE COMES FOR YOU."}},
  {20, {"The sun burns down on the street, fierce and white.",
        "It presses on you like a hand, as if to hold you back."}},
  {21, {"You reach the body. It wears your clothes. It has your face."}},
  {22, {"All at once the sky turns grey, and a chilly wind sweeps down the empty street."}},
  {23, {"You come to a corner where two roads meet.",
        "A banner hangs between the lamp posts: WELCOME, NEW MINERS!",
        "The cloth is old and torn, and stained brown by years of rain."}},
  {24, {"Far off, in the little park, you see a picnic table.",
        "An old man seems to be sitting at it, very still."}},
  {25, {"You walk into the park. Every plant is dead, and the grass is grey as ash.",
        "The picnic table is empty. The old man has gone."}},
  {26, {"You are alone. You rub your face and take a deep breath.",
        "What is happening to you?",
        "",
        "The strange old man speaks from behind you: \"You are lost.\""}},
  {27, {"You turn. The old man stands at a hot-dog cart on the street corner.",
        "He is spreading mustard on a hot dog, slowly, with great care."}},
  {28, {"You head over to the corner.",
        "The old man eats his hot dog as you come.",
        "He chews and chews, and not once do his eyes leave you."}},
  {29, {"You cross the street. He swallows the last bite.",
        "He wipes his mouth with the back of his hand and waits."}},
  {30, {"You walk up to the old man. He is smiling. \"What am I doing here?\" you ask.",
        "\"How did I come here? And who are you?\"",
        "",
        "He nods. \"I am in charge here,\" he says. \"This is my town.",
        "I can send you back into the dark whenever I like.",
        "Just as I did with everyone who ever lived here.\""}},
};
// clang-format on

static_assert(std::size(SceneTable) == LocationCount, "one scene for every location");

constexpr bool scenes_in_order() {
  for (std::size_t i = 0; i < std::size(SceneTable); ++i) {
    if (SceneTable[i].location != static_cast<LocationId>(i + 1)) return false;
  }
  return true;
}
static_assert(scenes_in_order(), "the scene of location k is row k");

// Prints the scene's lines at the cursor, each followed by a new line; nothing for a
// number that is not a location.
void show_scene(LocationId location);

}  // namespace adventure
