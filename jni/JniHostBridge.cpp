/*
 * Forwards the game's host calls to static methods of the host activity through the JavaCalls
 * functions, choosing one by argument types. The object holds no state, and importLevelFile()
 * alone stays native, writing just a debug line.
 */
#include "jni/JniHostBridge.h"

#include "jni/JavaCalls.h"

#include "engine/base/Log.h"

void JniHostBridge::startBanner() { callStaticJavaFunctionByName("CPP_startBanner"); }
void JniHostBridge::showBanner() { callStaticJavaFunctionByName("CPP_showBanner"); }
void JniHostBridge::hideBanner() { callStaticJavaFunctionByName("CPP_hideBanner"); }
void JniHostBridge::showOfferWall() { callStaticJavaFunctionByName("CPP_showOfferWall"); }
// A null id never reaches Java: the callee logs it and returns.
void JniHostBridge::showMoreGames(const char* id) { callStaticJavaFunctionByNameSTRING("CPP_showMoreGames", id); }
void JniHostBridge::showMore() { callStaticJavaFunctionByName("CPP_showMore"); }
void JniHostBridge::showInterstitial() { callStaticJavaFunctionByName("CPP_showInterstitial"); }
void JniHostBridge::exit() { callStaticJavaFunctionByName("CPP_exit"); }
void JniHostBridge::gotoMarket() { callStaticJavaFunctionByName("CPP_gotoMarket"); }
void JniHostBridge::openUrl() { callStaticJavaFunctionByName("CPP_openUrl"); }
void JniHostBridge::resetBannerPosition(int position)
{
    callStaticJavaFunctionByNameINT("CPP_resetBannerPosition", position);
}
void JniHostBridge::shareLevelFile(const char* path, const char* name)
{
    // Both arguments are Strings, so the signature cannot catch a swap: path goes first, name
    // second.
    callStaticJavaFunctionByNameSTRING2("CPP_shareLevelFile", path, name);
}
void JniHostBridge::importLevelFile()
{
    engine::debugLog("phone: host call importLevelFile(), not offered: levels come in shared from other apps");
}
