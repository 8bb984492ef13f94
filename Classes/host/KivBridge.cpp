/*
 * Passes the game's requests on to whatever HostBridge the platform has installed, and looks up
 * identifiers by number. Each forwarding call goes through bridge(), which picks the installed
 * object or, when there is none, a fallback that logs the action calls. The installed pointer is
 * the only state that changes here, and it is atomic so that it can be set and read from different
 * threads. getID stands apart from the bridge: it searches two constant tables and works with no
 * host at all.
 */
#include "Classes/host/KivBridge.h"

#include "Classes/host/HostBridge.h"
#include "Classes/host/KivUtility.h"

#include "engine/base/Log.h"

#include <atomic>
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

// Each entry carries its own key, so text and key have to change together; getID hands both to
// KivUtility::simpleDecrypt.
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

// Stands in until a platform installs its bridge (tests, a program wired without one): the game
// goes on and the debug log tells which call found no host.
class UninstalledHostBridge final : public HostBridge {
public:
    void startBanner() override { skipped("startBanner"); }
    void showBanner() override { skipped("showBanner"); }
    void hideBanner() override { skipped("hideBanner"); }
    void showOfferWall() override { skipped("showOfferWall"); }
    void showMoreGames(const char* id) override { skipped("showMoreGames", id ? id : "(null)"); }
    void showMore() override { skipped("showMore"); }
    void showInterstitial() override { skipped("showInterstitial"); }
    void exit() override { skipped("exit"); }
    void gotoMarket() override { skipped("gotoMarket"); }
    void openUrl() override { skipped("openUrl"); }
    void resetBannerPosition(int position) override
    {
        // The temporary string lives until the end of this statement, so the pointer stays valid
        // for the whole of skipped().
        skipped("resetBannerPosition", std::to_string(position).c_str());
    }
    void shareLevelFile(const char* path, const char* /*name*/) override { skipped("shareLevelFile", path ? path : "(null)"); }
    void importLevelFile() override { skipped("importLevelFile"); }

private:
    static void skipped(const char* call, const char* argument = "")
    {
        engine::debugLog("KivBridge: no host bridge installed, %s(%s) not passed on", call, argument);
    }
};

std::atomic<HostBridge*> g_installed{nullptr};

// Reads the pointer once, so the test and the use see the same bridge even if another thread
// installs one in between. The reference is used after the load, so a bridge being replaced must
// outlive calls already under way.
HostBridge& bridge()
{
    static UninstalledHostBridge fallback;
    HostBridge* installed = g_installed.load();
    return installed ? *installed : fallback;
}

} // namespace

void KivBridge::setHostBridge(HostBridge* implementation) { g_installed.store(implementation); }

// Gives null when nothing is installed, never the fallback, so a caller can tell the two cases
// apart.
HostBridge* KivBridge::hostBridge() { return g_installed.load(); }

void KivBridge::startBanner() { bridge().startBanner(); }
void KivBridge::showBanner() { bridge().showBanner(); }
void KivBridge::hideBanner() { bridge().hideBanner(); }
void KivBridge::showOfferWall() { bridge().showOfferWall(); }
void KivBridge::showMoreGames(const char* id) { bridge().showMoreGames(id); }
void KivBridge::showMore() { bridge().showMore(); }
void KivBridge::showInterstitial() { bridge().showInterstitial(); }
void KivBridge::exit() { bridge().exit(); }
// The fallback does not override the questions, so with no bridge installed HostBridge's own
// defaults answer: true here and for hasStore, false for the fullscreen and import ones, and
// nothing is logged.
bool KivBridge::canQuit() { return bridge().canQuit(); }
bool KivBridge::hasStore() { return bridge().hasStore(); }
void KivBridge::gotoMarket() { bridge().gotoMarket(); }
void KivBridge::openUrl() { bridge().openUrl(); }
void KivBridge::resetBannerPosition(int position) { bridge().resetBannerPosition(position); }
bool KivBridge::hasFullscreen() { return bridge().hasFullscreen(); }
bool KivBridge::isFullscreen() { return bridge().isFullscreen(); }
void KivBridge::setFullscreen(bool on) { bridge().setFullscreen(on); }

// The bridge gets pointers into the caller's strings; one that works on after returning must copy
// the text first.
void KivBridge::shareLevelFile(const std::string& path, const std::string& name) { bridge().shareLevelFile(path.c_str(), name.c_str()); }
void KivBridge::importLevelFile() { bridge().importLevelFile(); }
bool KivBridge::canImportLevelFiles() { return bridge().canImportLevelFiles(); }

std::string KivBridge::getID(int id)
{
    for (const PlainID& entry : kPlain) {
        if (entry.id == id) return entry.text;
    }
    for (const ScrambledID& entry : kScrambled) {
        if (entry.id != id) continue;
        // simpleDecrypt returns memory that must go back through free(), hence the custom deleter
        // instead of delete.
        std::unique_ptr<char, decltype(&std::free)> plain(KivUtility::simpleDecrypt(entry.encoded, entry.key),
                                                          &std::free);
        // The text is copied into the result before the buffer is freed; a null buffer gives the
        // same answer as an unknown number.
        return plain ? std::string(plain.get()) : std::string(kUnknownID);
    }
    return kUnknownID;
}
