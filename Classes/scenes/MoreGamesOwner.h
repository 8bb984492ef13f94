#pragma once
// A screen that can open the more-games panel: the panel's Close button and back key ask its owner
// to slide it out, the panel never removes itself.
class MoreGamesOwner {
public:
    virtual ~MoreGamesOwner() = default;
    virtual void closeShowMoreGames() = 0;
};
