/*
 * Answers the game's host calls where there is no host activity: the banner, offer wall, market
 * and exit calls end in a debug line through note(). Fullscreen and level files work through
 * callbacks that the program attaches; until then a fullscreen request does nothing and a level
 * file request gets the same debug line. What controls() and hasStore() answer is fixed at build
 * time by whether the target is a browser page.
 */
#include "platform/desktop/DesktopHostBridge.h"

#include "engine/base/Log.h"

#include <string>

namespace desktop {

namespace {

void note(const char* call, const char* argument = "")
{
    engine::debugLog("desktop: host call %s(%s), nothing to show without a host activity", call, argument);
}

} // namespace

void DesktopHostBridge::startBanner() { note("startBanner"); }
void DesktopHostBridge::showBanner() { note("showBanner"); }
void DesktopHostBridge::hideBanner() { note("hideBanner"); }
void DesktopHostBridge::showOfferWall() { note("showOfferWall"); }
// note() prints its argument with %s, so a null id is replaced by text first.
void DesktopHostBridge::showMoreGames(const char* id) { note("showMoreGames", id ? id : "(null)"); }
void DesktopHostBridge::showMore() { note("showMore"); }
void DesktopHostBridge::showInterstitial() { note("showInterstitial"); }
void DesktopHostBridge::exit() { note("exit"); }
void DesktopHostBridge::gotoMarket() { note("gotoMarket"); }
void DesktopHostBridge::openUrl() { note("openUrl"); }
void DesktopHostBridge::resetBannerPosition(int position) { note("resetBannerPosition", std::to_string(position).c_str()); }

HostBridge::Controls DesktopHostBridge::controls() const
{
#if defined(__EMSCRIPTEN__)
    return Controls::Browser;  // the same program in a page: mouse or finger, and the keys
#else
    return Controls::Desktop;
#endif
}

bool DesktopHostBridge::hasStore() const
{
#if defined(__EMSCRIPTEN__)
    return false;  // a page has no store to open: its more-games list is pictures only
#else
    return true;   // the phone's layout, the store page noted in the debug log
#endif
}

void DesktopHostBridge::attachFullscreen(std::function<bool()> isOn, std::function<void()> toggle)
{
    isOn_ = std::move(isOn);
    toggle_ = std::move(toggle);
}

void DesktopHostBridge::attachLevelFiles(std::function<void(const char*, const char*)> share, std::function<void()> import)
{
    share_ = std::move(share);
    import_ = std::move(import);
}

void DesktopHostBridge::shareLevelFile(const char* path, const char* name)
{
    // The callback runs only with both a path and a name; otherwise the request ends as a debug
    // line.
    if (share_ && path && name) share_(path, name);
    else note("shareLevelFile", path ? path : "(null)");
}

void DesktopHostBridge::importLevelFile()
{
    if (import_) import_();
    else note("importLevelFile");
}

void DesktopHostBridge::setFullscreen(bool on)
{
    // toggle_ can only flip the mode, so the current state is compared first: asking for
    // fullscreen while it is on must not switch it off.
    if (isOn_ && toggle_ && isOn_() != on) toggle_();
}

} // namespace desktop

