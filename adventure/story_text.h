// The story's screens outside the walk: the introduction, what the old man and the
// body show when the player deals with them, and the closing scene. Each line takes one
// row as it stands (at most 79 characters).
#pragma once

#include <string_view>

namespace adventure {

// clang-format off
inline constexpr std::string_view IntroductionStory[] = {
  "You stand on a road you do not know. A grey fog hangs over everything.",
  "You cannot remember how you came here, or when.",
  "There is a smell in the fog, sweet and heavy.",
  "It is the smell of death, and it is all around you.",
};
inline constexpr std::string_view IntroductionQuestion = "Will you continue....";

inline constexpr std::string_view TalkScreen[] = {
  "The old man laughs at you. \"Leave? You want to leave? They all did.\"",
  "\"Go on, then. Try it. I dare you.\"",
};

inline constexpr std::string_view OldManScreen[] = {
  "He is very old. His overalls are worn thin and torn at the knees.",
  "He grins at you, and there is not one tooth in his mouth.",
  "He looks as if he is asking for trouble.",
};

inline constexpr std::string_view BodyScreen[] = {
  "You kneel by the body. There is no doubt now. It is you.",
  "The skin is black and wrinkled, as if it had lain for years in the weather.",
  "As you look at it, it turns to mist and is gone.",
};

inline constexpr std::string_view PunchScreen[] = {
  "You make a fist and swing at the old man's head with all your strength.",
  "Your hand meets something hard and cold.",
  "There is a sound like a window breaking.",
};

inline constexpr std::string_view ClosingScene[] = {
  "All at once you are walking away down a dirt road.",
  "You pass an old sign, grey with weather. It reads: NOW LEAVING DUNMARROW.",
  "Ahead of you the sun is rising over the hills.",
  "The nightmare seems to be over.",
};
// clang-format on

}  // namespace adventure
