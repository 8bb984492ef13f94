#pragma once
// What the game asks of the app around it: the advertising banner, the offer wall and the store
// pages of other apps. The game owns this interface; each platform implements it in its own terms
// (the Android host over JNI, the desktop over the debug log) and installs it with
// KivBridge::setHostBridge. Every call is fire-and-forget: nothing comes back, nothing may throw.
class HostBridge {
public:
    virtual ~HostBridge() = default;

    virtual void startBanner() = 0;
    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;
    virtual void showOfferWall() = 0;
    // Opens the store page of another app; `id` is its store package identifier (may be null).
    virtual void showMoreGames(const char* id) = 0;
    virtual void showMore() = 0;
    virtual void showInterstitial() = 0;
    virtual void exit() = 0;
    virtual void gotoMarket() = 0;
    virtual void openUrl() = 0;
    virtual void resetBannerPosition(int position) = 0;
    // Whether the program may end itself: a page cannot close its tab, so its Exit goes back to the
    // welcome menu instead.
    virtual bool canQuit() const { return true; }
    // Whether showMoreGames can open a store page (the phone's host can); where it cannot (a
    // browser page), the more-games list shows the games as pictures, nothing to press.
    virtual bool hasStore() const { return true; }

    // The controls the player has here, for the help screen: the phone's touches (the default),
    // the desktop's mouse, keyboard and gamepad, or a browser's mouse or finger and keyboard.
    enum class Controls { Touch, Desktop, Browser };
    virtual Controls controls() const { return Controls::Touch; }

    // A window that can fill the screen (the desktop's); the phone and the browser page have none,
    // and the options screen then offers no fullscreen switch.
    virtual bool hasFullscreen() const { return false; }
    virtual bool isFullscreen() const { return false; }
    virtual void setFullscreen(bool) {}

    // The player's own level files. Share: hand the file at `path` (the level named `name`) to the
    // player's other apps (the phone's share sheet) or save it where the player can take it (the
    // browser's download). Import: let the player choose a level file to add to the levels folder
    // (the browser's file chooser), where canImportLevelFiles says the host can. A host that cannot
    // writes the debug line.
    virtual void shareLevelFile(const char* path, const char* name) = 0;
    virtual void importLevelFile() = 0;
    virtual bool canImportLevelFiles() const { return false; }
};
