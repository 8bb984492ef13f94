#pragma once
// Static, fire-and-forget calls into the host activity (advertising banner, offer wall, store pages
// of other apps), and the identifiers the host asks the library for.
//
// Each call reaches the host's static method "CPP_<method name>"; when there is no host (a desktop
// run) or the host lacks the method, the call does nothing but write one log line.
#include <string>

class KivBridge {
public:
    static void startBanner();
    static void showBanner();
    static void hideBanner();
    static void showOfferWall();
    // Opens the store page of another app; `id` is its store package identifier.
    static void showMoreGames(const char* id);
    static void showMore();
    static void showInterstitial();
    static void exit();
    static void gotoMarket();
    static void openUrl();
    static void resetBannerPosition(int position);

    // The identifier the host asks for by number; "ERROR:OOPS!empty" for an unknown one.
    // Scrambled entries are unscrambled on every call. Safe from any thread.
    static std::string getID(int id);
};
