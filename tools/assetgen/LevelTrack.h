#pragma once
// A level's path as the game samples it, and the mapping onto the level pictures.
#include "Paint.h"

#include "engine/Geometry.h"

#include <string>
#include <vector>

namespace gen {

// Curve points (design units) of the path through `controls`, by the game's own sampler.
std::vector<V2> sampledPath(const engine::Vec2* controls, int count);
// Design units to level-picture pixels (the pictures are shown at 4/3 scale, y up on screen).
V2 toPicture(V2 design);

// The theme whose pictures level 1..48 shows: levels 41 to 48 are shown as theme 4, levels 11 to 18.
int pictureTheme(int level);
// The level's picture under the asset root: "jklmaps/jklmap2lvl7.png" for level 17.
std::string levelPictureFile(int level);

} // namespace gen
