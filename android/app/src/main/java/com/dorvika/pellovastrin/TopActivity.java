package com.dorvika.pellovastrin;

import android.app.Activity;
import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.net.Uri;
import android.os.Bundle;
import android.os.Process;
import android.util.Log;
import android.view.KeyEvent;
import android.view.View;
import android.view.Window;
import android.view.WindowManager;

import java.io.File;
import java.io.IOException;

// The app's activity: it unpacks the game's files, hosts the GL view that runs the native game, and
// answers the static calls the game makes (CPP_*). The game calls those on its GL thread; anything that
// touches the UI is posted to the UI thread from there.
public class TopActivity extends Activity {
    private static final String TAG = "TopActivity";
    // Identifiers the native library keeps (nativeGetID).
    private static final int ID_MORE_GAMES_LIST = 65559;

    static {
        System.loadLibrary("marblejni");
    }

    // The running activity, for the static calls from the game; null while none is alive.
    private static volatile TopActivity current;
    private GameSurfaceView view;

    // The native library's answer for one of its identifiers (65561 "play", ...).
    public static native String nativeGetID(int id);
    // Where the game reads its files and keeps its settings file; before the GL view exists.
    private static native void nativeSetPaths(String resourceRoot, String settingsFile);

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        current = this;
        requestWindowFeature(Window.FEATURE_NO_TITLE);
        getWindow().setFlags(WindowManager.LayoutParams.FLAG_FULLSCREEN, WindowManager.LayoutParams.FLAG_FULLSCREEN);
        getWindow().addFlags(WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);
        String resourceRoot;
        try {
            resourceRoot = AssetUnpacker.unpack(this);
        } catch (IOException e) {
            // The game then shows empty sprites and logs each missing file; it does not crash.
            Log.e(TAG, "cannot unpack the game's files: " + e);
            resourceRoot = new File(getFilesDir(), AssetUnpacker.FOLDER).getAbsolutePath();
        }
        nativeSetPaths(resourceRoot, new File(getFilesDir(), "UserDefault.xml").getAbsolutePath());
        view = new GameSurfaceView(this);
        setContentView(view);
    }

    @Override
    protected void onResume() {
        super.onResume();
        view.onResume();
    }

    @Override
    protected void onPause() {
        view.onPause();
        super.onPause();
    }

    @Override
    protected void onDestroy() {
        if (current == this) current = null;
        GameAudio.release();
        super.onDestroy();
    }

    // The game takes the whole screen: the system bars stay hidden until a swipe from the edge brings
    // them back for a moment.
    @Override
    public void onWindowFocusChanged(boolean hasFocus) {
        super.onWindowFocusChanged(hasFocus);
        if (!hasFocus) return;
        getWindow().getDecorView().setSystemUiVisibility(View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY
                | View.SYSTEM_UI_FLAG_FULLSCREEN | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION
                | View.SYSTEM_UI_FLAG_LAYOUT_STABLE | View.SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN
                | View.SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION);
    }

    // The back key belongs to the game (it toggles pause, closes panels, opens the exit dialog); the
    // game itself decides when to leave.
    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (keyCode == KeyEvent.KEYCODE_BACK) {
            if (event.getRepeatCount() == 0) view.backKey();
            return true;
        }
        return super.onKeyDown(keyCode, event);
    }

    // The game ended its director (the exit dialog's Exit button) and wrote its progress. The native
    // game cannot start twice in one process, so the process goes with the activity: the next launch
    // starts afresh.
    void gameEnded() {
        runOnUiThread(() -> {
            finish();
            Process.killProcess(Process.myPid());
        });
    }

    private static void onUiThread(Runnable action) {
        TopActivity activity = current;
        if (activity != null) activity.runOnUiThread(action);
    }

    private static void openStorePage(String packageName) {
        onUiThread(() -> {
            TopActivity activity = current;
            if (activity == null) return;
            try {
                activity.startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse("market://details?id=" + packageName)));
            } catch (ActivityNotFoundException e) {
                openPage("https://play.google.com/store/apps/details?id=" + packageName);
            }
        });
    }

    private static void openPage(String address) {
        onUiThread(() -> {
            TopActivity activity = current;
            if (activity == null) return;
            try {
                activity.startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(address)));
            } catch (ActivityNotFoundException e) {
                Log.w(TAG, "no browser for " + address);
            }
        });
    }

    // --- calls from the game (jni/JniHostBridge, jni/JavaCalls) ------------------------------------
    // This build carries no advertising: the banner and offer wall calls are logged and show nothing.
    public static void CPP_startBanner() { Log.d(TAG, "startBanner"); }
    public static void CPP_showBanner() { Log.d(TAG, "showBanner"); }
    public static void CPP_hideBanner() { Log.d(TAG, "hideBanner"); }
    public static void CPP_showOfferWall() { Log.d(TAG, "showOfferWall"); }
    public static void CPP_showInterstitial() { Log.d(TAG, "showInterstitial"); }
    public static void CPP_resetBannerPosition(int position) { Log.d(TAG, "resetBannerPosition " + position); }
    public static void CPP_showMoreGames(String packageName) { openStorePage(packageName); }
    public static void CPP_showMore() { openPage(nativeGetID(ID_MORE_GAMES_LIST)); }
    public static void CPP_gotoMarket() {
        TopActivity activity = current;
        if (activity != null) openStorePage(activity.getPackageName());
    }
    public static void CPP_openUrl() { openPage(nativeGetID(ID_MORE_GAMES_LIST)); }
    // One of the player's levels to the share sheet: the level file itself, lent to the app chosen
    // through LevelFileProvider, with its text as well for apps that only take text, and the level's
    // name as the subject.
    public static void CPP_shareLevelFile(String path, String name) {
        onUiThread(() -> {
            TopActivity activity = current;
            if (activity == null) return;
            String text = LevelShare.readLevel(new File(activity.getFilesDir(), "levels"), path);
            if (text == null) {
                Log.w(TAG, "not one of the player's level files: " + path);
                return;
            }
            Intent send = new Intent(Intent.ACTION_SEND).setType("application/xml");
            send.putExtra(Intent.EXTRA_STREAM, LevelFileProvider.addressOf(new File(path)));
            send.addFlags(Intent.FLAG_GRANT_READ_URI_PERMISSION);
            send.putExtra(Intent.EXTRA_SUBJECT, name);
            send.putExtra(Intent.EXTRA_TEXT, text);
            try {
                activity.startActivity(Intent.createChooser(send, name));
            } catch (ActivityNotFoundException e) {
                Log.w(TAG, "no app to share a level with");
            }
        });
    }
    public static void CPP_exit() {
        TopActivity activity = current;
        if (activity != null) activity.gameEnded();
    }

    // The same calls under the names other native code uses.
    public static void showMore() { CPP_showMore(); }
    public static void showInterstitial() { CPP_showInterstitial(); }
    public static void displayExitDialog() { CPP_exit(); }
    public static void showAdmobJNI() { CPP_showBanner(); }
    public static void hideAdmobJNI() { CPP_hideBanner(); }
    public static void gotoMarket() { CPP_gotoMarket(); }
    public static void openUrl() { CPP_openUrl(); }
}
