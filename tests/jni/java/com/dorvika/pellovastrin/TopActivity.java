package com.dorvika.pellovastrin;

import java.util.ArrayList;
import java.util.List;

// Stands in for the app's activity in the bridge tests: every static method the game library may
// call records its name (and argument) so that a test can read the calls back in order.
public final class TopActivity {
    private static final List<String> calls = new ArrayList<>();

    private static synchronized void record(String call) { calls.add(call); }

    // The calls recorded since the last take, oldest first.
    public static synchronized String[] takeCalls() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }

    // Loads the game library as the app does; its native methods bind to this class.
    public static void loadGameLibrary(String absolutePath) { System.load(absolutePath); }

    public static native String nativeGetID(int id);
    // Where the game's files are and where its settings go, as the activity tells the library.
    public static native void nativeSetPaths(String resourceRoot, String settingsFile);

    // The host asking the library for an identifier, from Java.
    public static String askID(int id) { return nativeGetID(id); }

    public static void CPP_startBanner() { record("CPP_startBanner"); }
    public static void CPP_showBanner() { record("CPP_showBanner"); }
    public static void CPP_hideBanner() { record("CPP_hideBanner"); }
    public static void CPP_showOfferWall() { record("CPP_showOfferWall"); }
    public static void CPP_showMoreGames(String id) { record("CPP_showMoreGames:" + id); }
    public static void CPP_showMore() { record("CPP_showMore"); }
    public static void CPP_showInterstitial() { record("CPP_showInterstitial"); }
    public static void CPP_exit() { record("CPP_exit"); }
    public static void CPP_gotoMarket() { record("CPP_gotoMarket"); }
    public static void CPP_openUrl() { record("CPP_openUrl"); }
    public static void CPP_resetBannerPosition(int position) { record("CPP_resetBannerPosition:" + position); }
    public static void CPP_shareLevelFile(String path, String name) { record("CPP_shareLevelFile:" + path + ":" + name); }

    public static void showMore() { record("showMore"); }
    public static void showInterstitial() { record("showInterstitial"); }
    public static void displayExitDialog() { record("displayExitDialog"); }
    public static void showAdmobJNI() { record("showAdmobJNI"); }
    public static void hideAdmobJNI() { record("hideAdmobJNI"); }
    public static void gotoMarket() { record("gotoMarket"); }
    public static void openUrl() { record("openUrl"); }

    // A host method that fails, to prove the library clears what it throws.
    public static void CPP_fail() {
        record("CPP_fail");
        throw new IllegalStateException("host failure");
    }
}
