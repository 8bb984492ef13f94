#pragma once
// A level's path as the game samples it, and the mapping onto the level pictures.
#include "Canvas.h"
#include "Paint.h"

#include "Classes/track/LevelCatalogue.h"
#include "engine/base/Geometry.h"

#include <string>
#include <vector>

namespace gen {

// Curve points (design units) of the path through `controls`, by the game's own sampler.
std::vector<V2> sampledPath(const engine::Vec2* controls, int count);
// Design units to level-picture pixels (the pictures are shown at 4/3 scale, y up on screen).
V2 toPicture(V2 design);

// The level's picture under the asset root (its theme by themeOfLevel; 41..48 show as theme 4): "jklmaps/jklmap2lvl7.png" for level 17.
std::string levelPictureFile(int level);
// The picture of the level's bridges alone (levels whose track crosses itself): "jklmaps/jklmap2lvl5_bridge.png".
std::string bridgePictureFile(int level);

// The level's picture and its bridges' picture (levels whose track crosses itself) as drawn, before
// they are stored in 256 colours.
Canvas drawLevelPicture(int level);
Canvas drawBridgePicture(int level);

} // namespace gen
