#pragma once
// Static, fire-and-forget calls into the host activity (advertising banner, offer wall, store pages
// of other apps), and the identifiers the host asks the library for.
//
// Each call goes to the installed HostBridge, which the platform provides: over JNI to the host
// activity, or to the debug log on the desktop. With none installed a call only writes one debug
// log line.
#include <string>

class HostBridge;

class KivBridge {
public:
    // Installs the platform's implementation; null goes back to the logging default. The bridge is
    // not owned and must outlive its installation. Safe from any thread.
    static void setHostBridge(HostBridge* implementation);
    // The installed implementation, or null when none is.
    static HostBridge* hostBridge();

    static void startBanner();
    static void showBanner();
    static void hideBanner();
    static void showOfferWall();
    // Opens the store page of another app; `id` is its store package identifier.
    static void showMoreGames(const char* id);
    static void showMore();
    static void showInterstitial();
    static void exit();
    static bool canQuit();
    static bool hasStore();
    static void gotoMarket();
    static void openUrl();
    static void resetBannerPosition(int position);
    static bool hasFullscreen();
    static bool isFullscreen();
    static void setFullscreen(bool on);
    // The player's own level files (HostBridge).
    static void shareLevelFile(const std::string& path, const std::string& name);
    static void importLevelFile();
    static bool canImportLevelFiles();

    // The identifier the host asks for by number; "ERROR:OOPS!empty" for an unknown one.
    // Scrambled entries are unscrambled on every call. Safe from any thread.
    static std::string getID(int id);
};
