package com.dorvika.pellovastrin.run;

import android.app.ActivityDriver;
import android.content.Intent;
import android.content.pm.PackageManager;
import android.content.res.AssetManager;
import android.media.MediaPlayer;
import android.media.SoundPool;
import android.net.Uri;
import android.opengl.GLSurfaceView;
import android.os.ParcelFileDescriptor;
import android.os.Process;
import android.view.KeyEvent;
import android.view.MotionEvent;
import android.view.View;
import android.view.WindowManager;

import com.dorvika.pellovastrin.LevelFileProvider;
import com.dorvika.pellovastrin.TopActivity;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.FileNotFoundException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.List;

import javax.imageio.ImageIO;

// The app's own activity, GL view, renderer, asset unpacker and sound class, run over the fake
// Android classes against the real native library, as a player would use it:
//   first  a first start: the files unpacked, the welcome menu, Play and back, a trip to the
//          background, a context lost there, then the exit dialog's Exit.
//   again  the next start on the same files folder: nothing unpacked again; Exit.
// Arguments: first|again FILES_FOLDER APK_ASSETS_FOLDER PICTURE_FOLDER. Exit status 1 on a failed check.
public final class AppRun {
    private static final int W = 1280, H = 720;
    // Where the welcome menu's Play button and the exit dialog's Exit button are, in view pixels.
    private static final float[] PLAY = {640, 448};
    private static final float[] EXIT = {312, 663};
    private static final float[] MUSIC = {1225, 60};
    // The menus animate (leaves, rolling marbles): two pictures of one screen differ in a few
    // per cent of their pixels, two screens in far more.
    private static final double SAME_SCREEN = 0.08, OTHER_SCREEN = 0.25;

    private static final List<String> failures = new ArrayList<>();
    private static File pictures;
    private static ActivityDriver driver;
    private static GLSurfaceView view;

    public static void main(String[] args) throws Exception {
        String mode = args[0];
        File files = new File(args[1]);
        File apkAssets = new File(args[2]);
        pictures = new File(args[3]);
        pictures.mkdirs();
        AssetManager assets = new AssetManager(apkAssets);
        TopActivity activity = new TopActivity();
        current = activity;
        driver = new ActivityDriver(activity, files, assets, new PackageManager("com.dorvika.pellovastrin", 1700000000000L),
                                    "com.dorvika.pellovastrin", W, H);
        SoundPool.loadsFinishOn = driver::post;
        driver.launch();
        view = driver.glView();
        check(view != null, "the activity's content is a GL view");
        if (view == null) finish();
        int flags = activity.getWindow().getAttributes().flags;
        int wanted = WindowManager.LayoutParams.FLAG_FULLSCREEN | WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON;
        check((flags & wanted) == wanted, "the window is full screen and keeps the screen on");
        check((activity.getWindow().getDecorView().getSystemUiVisibility() & View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY) != 0,
              "with the focus the system bars hide");
        File unpacked = new File(files, "game");
        if (mode.equals("first")) {
            int shipped = countFiles(new File(apkAssets, "game"));
            check(shipped > 50, "the APK's assets hold the game's files (" + shipped + ")");
            check(assets.opened.get() == shipped, "every shipped file was copied once on the first start ("
                  + assets.opened.get() + " of " + shipped + ")");
            check(countFiles(unpacked) == shipped + 1, "the files folder holds each file and the stamp");
            check(sameBytes(new File(apkAssets, "game/jklmainpage.plist"), new File(unpacked, "jklmainpage.plist")),
                  "an unpacked file has the shipped bytes");
        } else {
            check(assets.opened.get() == 0, "nothing is unpacked again on the next start (" + assets.opened.get() + " files opened)");
        }

        byte[] welcome = settle("welcome");
        check(lit(welcome) > 0.9, "the welcome menu is drawn (" + percent(lit(welcome)) + " of the pixels lit)");
        check(dominant(welcome, 640, 60) == 2, "the sky at the top is blue");
        check(dominant(welcome, 560, 470) == 1, "the Play button is green");
        File settings = new File(files, "UserDefault.xml");
        if (mode.equals("first")) {
            MediaPlayer music = lastPlayer();
            check(music != null && music.isPlaying(), "the menu music plays");
            if (music == null) finish();
            check(music.calls.get(0).startsWith("setDataSource " + unpacked.getAbsolutePath()),
                  "the music is read from the unpacked files: " + music.calls.get(0));
            tap(PLAY);
            byte[] themes = settle("themes");
            SoundPool pool = SoundPool.last;
            check(pool != null && pool.calls.stream().anyMatch(c -> c.startsWith("play ")),
                  "the tap sounds its effect once the sound has loaded");
            check(difference(themes, welcome) > OTHER_SCREEN, "a tap on Play leaves the welcome menu ("
                  + percent(difference(themes, welcome)) + " of the pixels changed)");
            back();
            byte[] welcomeAgain = settle("welcome-after-back");
            check(difference(welcomeAgain, welcome) < SAME_SCREEN, "the back key returns to the welcome menu ("
                  + percent(difference(welcomeAgain, welcome)) + " of the pixels differ)");

            // A trip to the background: the music pauses and comes back; the context is kept.
            int contexts = view.contextsMade();
            driver.toBackground();
            check(!music.isPlaying() && music.calls.contains("pause"), "the music pauses in the background");
            driver.toForeground();
            driver.runFor(500);
            check(music.isPlaying() && lastIndexOf(music.calls, "start") > lastIndexOf(music.calls, "pause"),
                  "the music plays again in the foreground");
            check(view.contextsMade() == contexts, "the context is kept across the trip where the device allows it");

            // On a device that loses the context, the theme screen comes back in the new one: the game
            // goes on where it was instead of starting again.
            tap(PLAY);
            byte[] before = settle("themes-before-loss");
            int players = MediaPlayer.made.size();
            GLSurfaceView.deviceKeepsContexts = false;
            driver.toBackground();
            GLSurfaceView.deviceKeepsContexts = true;
            driver.toForeground();
            byte[] after = settle("themes-after-loss");
            check(view.contextsMade() == contexts + 1, "a new context is made after the lost one");
            check(difference(after, before) < SAME_SCREEN, "the new context draws the same screen ("
                  + percent(difference(after, before)) + " of the pixels differ)");
            check(difference(after, welcome) > OTHER_SCREEN, "the game did not start again at the welcome menu");
            check(MediaPlayer.made.size() == players, "the music was not started again");
            back();
            settle("welcome-before-exit");

            // The music switch: off, the player goes, and the settings file keeps the choice for the
            // next start.
            check(!settings.exists(), "no settings file while nothing has changed");
            tap(MUSIC);
            settle("music-off");
            check(music.calls.contains("release") && MediaPlayer.made.size() == players, "the music switch stops the music");
            check(settings.isFile() && read(settings).contains("value=\"false\""), "the settings file is written, the music switch off in it");
            shareLevels(activity, files);
        } else {
            check(lastPlayer() == null, "the next start keeps the music off, as the settings file says");
            tap(MUSIC);
            settle("music-on");
            MediaPlayer music = lastPlayer();
            check(music != null && music.isPlaying(), "the music switch starts the menu music again");
        }

        // The back key on the welcome menu opens the exit dialog; its Exit button ends the game.
        back();
        byte[] dialog = settle("exit-dialog");
        check(difference(dialog, welcome) > SAME_SCREEN, "the back key opens the exit dialog");
        tap(EXIT);
        boolean ended = driver.runUntil(() -> Process.killed != 0, 30000);
        check(ended && driver.finished(), "Exit finishes the activity");
        check(Process.killed == Process.myPid(), "and ends the app's own process");
        finish();
    }

    // The game's share call as the library makes it: a level file of the levels folder goes to the
    // share sheet as its text under the level's name; any other path (outside the folder, through a
    // way up, not a level file, too big) starts nothing.
    private static void shareLevels(TopActivity activity, File files) throws Exception {
        File levels = new File(files, "levels");
        levels.mkdirs();
        File level = new File(levels, "dunes.level");
        String text = "<level format=\"1\"><name>Dunes</name></level>\n";
        Files.write(level.toPath(), text.getBytes(StandardCharsets.UTF_8));
        File big = new File(levels, "big.level");
        Files.write(big.toPath(), new byte[64 * 1024 + 1]);
        File outside = new File(files, "outside.level");
        Files.write(outside.toPath(), text.getBytes(StandardCharsets.UTF_8));
        activity.started.clear();
        TopActivity.CPP_shareLevelFile(level.getAbsolutePath(), "Dunes");
        driver.runFor(100);
        check(activity.started.size() == 1, "one share sheet for a level file (" + activity.started.size() + ")");
        if (activity.started.size() == 1) {
            Intent chooser = activity.started.get(0);
            Intent send = chooser.chooserTarget();
            check(Intent.ACTION_CHOOSER.equals(chooser.getAction()) && send != null && Intent.ACTION_SEND.equals(send.getAction()),
                  "the level goes through the chooser as a send");
            check(send != null && "application/xml".equals(send.getType()) && text.equals(send.getStringExtra(Intent.EXTRA_TEXT))
                  && "Dunes".equals(send.getStringExtra(Intent.EXTRA_SUBJECT)), "the send carries the file's text under the level's name");
            Object stream = send == null ? null : send.getParcelableExtra(Intent.EXTRA_STREAM);
            check(stream != null && "content://com.dorvika.pellovastrin.levels/dunes.level".equals(stream.toString())
                  && (send.getFlags() & Intent.FLAG_GRANT_READ_URI_PERMISSION) != 0,
                  "and the file itself, by its content address, readable by the app chosen: " + stream);
        }
        // The provider behind that address lends the folder's level files, read only, and nothing else.
        LevelFileProvider provider = new LevelFileProvider();
        provider.attach(activity);
        check(provider.onCreate(), "the level file provider starts");
        String base = "content://com.dorvika.pellovastrin.levels/";
        ParcelFileDescriptor lent = provider.openFile(Uri.parse(base + "dunes.level"), "r");
        check(lent != null && lent.file().getCanonicalFile().equals(level.getCanonicalFile()), "the provider lends the level file");
        check("application/xml".equals(provider.getType(Uri.parse(base + "dunes.level"))), "as XML");
        for (String refusedAddress : new String[] {base + "big.level", base + "..%2Foutside.level", base + "none.level",
                                                    base + "..%2FUserDefault.xml", "content://other.app/dunes.level"}) {
            boolean lentAnyway = true;
            try {
                provider.openFile(Uri.parse(refusedAddress), "r");
            } catch (FileNotFoundException e) {
                lentAnyway = false;
            }
            check(!lentAnyway && provider.getType(Uri.parse(refusedAddress)) == null, "the provider refuses " + refusedAddress);
        }
        boolean written = true;
        try {
            provider.openFile(Uri.parse(base + "dunes.level"), "w");
        } catch (FileNotFoundException e) {
            written = false;
        }
        check(!written, "nothing is lent to write");
        activity.started.clear();
        String[] refused = {outside.getAbsolutePath(), levels.getAbsolutePath() + "/../outside.level", big.getAbsolutePath(),
                            new File(files, "UserDefault.xml").getAbsolutePath(), levels.getAbsolutePath() + "/none.level"};
        for (String path : refused) TopActivity.CPP_shareLevelFile(path, "Other");
        driver.runFor(100);
        check(activity.started.isEmpty(), "nothing is shared from outside the levels folder (" + activity.started.size() + ")");
        for (File f : new File[] {level, big, outside}) f.delete();
        levels.delete();
    }

    private static void finish() {
        if (view != null) {
            Throwable failure = view.failure();
            if (failure != null) {
                failures.add("the GL thread failed: " + failure);
                failure.printStackTrace();
            }
            view.detach();
        }
        for (String failure : failures) System.out.println("FAILED: " + failure);
        System.out.println(failures.isEmpty() ? "all checks passed" : failures.size() + " checks failed");
        System.exit(failures.isEmpty() ? 0 : 1);
    }

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok: " : "FAILED: ") + what);
        if (!ok) failures.add(what);
    }

    // Lets the screen's transitions finish, then keeps its picture. The game's clock follows the
    // wall clock only while frames are quick (a slow frame catches up a few steps at most), so the
    // wait is counted in frames: 120 are two seconds of the game or more.
    private static byte[] settle(String name) throws Exception {
        int start = view.framesDrawn();
        boolean drawn = driver.runUntil(() -> view.framesDrawn() >= start + 120 || view.failure() != null, 60000);
        if (!drawn || view.failure() != null) {
            failures.add(drawn ? "the GL thread failed: " + view.failure() : "the GL view stopped drawing before " + name);
            finish();
        }
        byte[] picture = view.capture(30000);
        BufferedImage image = new BufferedImage(W, H, BufferedImage.TYPE_INT_RGB);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                int i = (y * W + x) * 4;
                image.setRGB(x, y, (picture[i] & 0xff) << 16 | (picture[i + 1] & 0xff) << 8 | (picture[i + 2] & 0xff));
            }
        ImageIO.write(image, "png", new File(pictures, name + ".png"));
        return picture;
    }

    private static void tap(float[] at) {
        view.dispatchTouchEvent(MotionEvent.obtain(0, 0, MotionEvent.ACTION_DOWN, at[0], at[1], 0));
        driver.runFor(100);
        view.dispatchTouchEvent(MotionEvent.obtain(0, 100, MotionEvent.ACTION_UP, at[0], at[1], 0));
    }

    private static void back() {
        KeyEvent down = new KeyEvent(KeyEvent.ACTION_DOWN, KeyEvent.KEYCODE_BACK);
        // A held key repeats its down event: only the first one counts.
        boolean handled = dispatch(down) & dispatch(KeyEvent.changeTimeRepeat(down, 50, 1));
        check(handled, "the activity takes the back key");
        dispatch(new KeyEvent(KeyEvent.ACTION_UP, KeyEvent.KEYCODE_BACK));
    }

    private static boolean dispatch(KeyEvent event) {
        return activity().dispatchKeyEvent(event);
    }

    private static TopActivity current;
    private static TopActivity activity() { return current; }

    private static MediaPlayer lastPlayer() {
        synchronized (MediaPlayer.made) {
            return MediaPlayer.made.isEmpty() ? null : MediaPlayer.made.get(MediaPlayer.made.size() - 1);
        }
    }

    private static int lastIndexOf(List<String> calls, String call) {
        synchronized (calls) {
            return calls.lastIndexOf(call);
        }
    }

    // Share of pixels that are not near black.
    private static double lit(byte[] p) {
        int lit = 0;
        for (int i = 0; i < p.length; i += 4)
            if ((p[i] & 0xff) + (p[i + 1] & 0xff) + (p[i + 2] & 0xff) > 24) ++lit;
        return lit / (p.length / 4.0);
    }

    // Share of pixels whose colour differs by more than a little.
    private static double difference(byte[] a, byte[] b) {
        int differ = 0;
        for (int i = 0; i < a.length; i += 4) {
            int d = Math.abs((a[i] & 0xff) - (b[i] & 0xff)) + Math.abs((a[i + 1] & 0xff) - (b[i + 1] & 0xff))
                    + Math.abs((a[i + 2] & 0xff) - (b[i + 2] & 0xff));
            if (d > 48) ++differ;
        }
        return differ / (a.length / 4.0);
    }

    // 0 red, 1 green, 2 blue: the strongest channel at a point.
    private static int dominant(byte[] p, int x, int y) {
        int i = (y * W + x) * 4;
        int r = p[i] & 0xff, g = p[i + 1] & 0xff, b = p[i + 2] & 0xff;
        return b >= r && b >= g ? 2 : g >= r ? 1 : 0;
    }

    private static String percent(double share) { return String.format("%.1f%%", share * 100); }

    private static int countFiles(File folder) {
        File[] children = folder.listFiles();
        if (children == null) return 0;
        int n = 0;
        for (File child : children) n += child.isDirectory() ? countFiles(child) : 1;
        return n;
    }

    private static String read(File file) throws Exception {
        return new String(Files.readAllBytes(file.toPath()), "UTF-8");
    }

    private static boolean sameBytes(File a, File b) throws Exception {
        return b.isFile() && java.util.Arrays.equals(Files.readAllBytes(a.toPath()), Files.readAllBytes(b.toPath()));
    }
}
