#include "Classes/host/KivBridge.h"

#include "Classes/host/KivUtility.h"
#include "jni/JavaCalls.h"

#include <cstdlib>
#include <memory>

namespace {

// Identifiers of our advertising and offer-wall accounts, kept scrambled so that they do not
// stand in the library as plain text.
struct ScrambledID {
    int id;
    const char* encoded;
    char key;
};

constexpr ScrambledID kScrambled[] = {
    {65556, "IDovY3g2YjNqZTZkMm09am8+a2Y=", 'K'},
    {65557, "GgQaWUcVTx1MG0tLH08ZubWx57I=", 'q'},
    {65562, "XE5OFwtYCVgJInhwIncgcXYrfHI=", '7'},
    {65572, "Ew8NVhcYB1K547PmsOSx5L27", 'x'},
    {65573, "FRMFRVxZWlRfWV9JRUQ=", 'e'},
    {65577, "MS09cC0rARVPVwFTVANY", 'Z'},
};

struct PlainID {
    int id;
    const char* text;
};

constexpr PlainID kPlain[] = {
    {65561, "play"},
    {65558, "com.dorvika.tilecascade"},                          // our other app in the store
    {65559, "https://games.dorvika.example/more/list.json"},     // more-games list service
    {65560, "https://games.dorvika.example/notice/latest.json"}, // notice service
};

constexpr const char* kUnknownID = "ERROR:OOPS!empty";

} // namespace

void KivBridge::startBanner() { callStaticJavaFunctionByName("CPP_startBanner"); }
void KivBridge::showBanner() { callStaticJavaFunctionByName("CPP_showBanner"); }
void KivBridge::hideBanner() { callStaticJavaFunctionByName("CPP_hideBanner"); }
void KivBridge::showOfferWall() { callStaticJavaFunctionByName("CPP_showOfferWall"); }
void KivBridge::showMoreGames(const char* id) { callStaticJavaFunctionByNameSTRING("CPP_showMoreGames", id); }
void KivBridge::showMore() { callStaticJavaFunctionByName("CPP_showMore"); }
void KivBridge::showInterstitial() { callStaticJavaFunctionByName("CPP_showInterstitial"); }
void KivBridge::exit() { callStaticJavaFunctionByName("CPP_exit"); }
void KivBridge::gotoMarket() { callStaticJavaFunctionByName("CPP_gotoMarket"); }
void KivBridge::openUrl() { callStaticJavaFunctionByName("CPP_openUrl"); }
void KivBridge::resetBannerPosition(int position)
{
    callStaticJavaFunctionByNameINT("CPP_resetBannerPosition", position);
}

std::string KivBridge::getID(int id)
{
    for (const PlainID& entry : kPlain) {
        if (entry.id == id) return entry.text;
    }
    for (const ScrambledID& entry : kScrambled) {
        if (entry.id != id) continue;
        std::unique_ptr<char, decltype(&std::free)> plain(KivUtility::simpleDecrypt(entry.encoded, entry.key),
                                                          &std::free);
        return plain ? std::string(plain.get()) : std::string(kUnknownID);
    }
    return kUnknownID;
}
