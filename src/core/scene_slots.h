#pragma once
// The slots of a scene's build context: each thing one scene part builds for
// the parts after it, with its type. A part names the slots it needs and
// provides in its SV_SCENE_PART_WITH line; the scenes' registration checks
// that every need is provided by an earlier part of the same scene.
#include "core/scenes.h"

namespace sv {
class GameObject;
}
class GameManager;
class GamePadEventHandler;
class TutorialManager;

namespace scenes::slots {

// The pickups' healing bean template, cloned by GameManager.
inline constexpr Slot<sv::GameObject> beanTemplate{{0, "the healing bean's template"}};
// The pickups' reward coin template, cloned by GameManager.
inline constexpr Slot<sv::GameObject> rewardCoinTemplate{{1, "the reward coin's template"}};
// The match core's GameManager, with its pad panel and its transform and summon buttons.
inline constexpr Slot<GameManager> gameManager{{2, "the match core's GameManager"}};
// The combat pad's handler, with its skill buttons.
inline constexpr Slot<GamePadEventHandler> pad{{3, "the combat pad"}};
// The tutorial's TutorialManager.
inline constexpr Slot<TutorialManager> tutorial{{4, "the tutorial's TutorialManager"}};

}  // namespace scenes::slots
