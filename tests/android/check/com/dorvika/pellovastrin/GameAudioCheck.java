package com.dorvika.pellovastrin;

import android.media.MediaPlayer;
import android.media.SoundPool;
import android.util.Log;

import java.io.File;
import java.io.IOException;
import java.util.Arrays;
import java.util.List;

// GameAudio on a plain JVM, over working stand-ins of MediaPlayer and SoundPool: effects asked for
// before their sound is loaded start when the load finishes, ids stay the game's own, music pauses
// and resumes one player, and what cannot be played stays silent. Exits with status 1 on a failure.
public final class GameAudioCheck {
    private static int failures = 0;

    private static void check(boolean ok, String what) {
        if (!ok) {
            ++failures;
            System.err.println("FAILED: " + what);
        }
    }

    private static void checkCalls(List<String> actual, String what, String... expected) {
        check(actual.equals(Arrays.asList(expected)), what + ": expected " + Arrays.asList(expected) + ", got " + actual);
        actual.clear();
    }

    private static String tempSound(String name) throws IOException {
        File f = File.createTempFile(name, ".mp3");
        f.deleteOnExit();
        return f.getAbsolutePath();
    }

    private static void effects() throws IOException {
        final String boom = tempSound("boom"), click = tempSound("click");
        check(GameAudio.playEffect("/no/such/sound.mp3") == 0, "a missing file plays nothing");
        check(SoundPool.last == null, "no pool is made for a missing file");

        final int early = GameAudio.playEffect(boom);
        final SoundPool pool = SoundPool.last;
        check(early > 0, "an effect waiting for its load still gets an id");
        checkCalls(pool.calls, "asked before the load finished", "load " + boom);
        pool.finishLoad(1, 0);
        checkCalls(pool.calls, "it starts when the load finishes", "play 1 at 1.0 -> 100");

        GameAudio.setEffectsVolume(0.5f);
        checkCalls(pool.calls, "the volume reaches effects that sound", "setVolume 100 0.5");
        final int second = GameAudio.playEffect(boom);
        check(second > early, "ids go up");
        checkCalls(pool.calls, "a loaded sound plays at once, at the volume set", "play 1 at 0.5 -> 101");
        GameAudio.stopEffect(early);
        GameAudio.stopEffect(early);
        GameAudio.stopEffect(4711);
        checkCalls(pool.calls, "an effect stops once; unknown ids are ignored", "stop 100");

        final int waiting = GameAudio.playEffect(click);
        GameAudio.stopEffect(waiting);
        pool.finishLoad(2, 0);
        checkCalls(pool.calls, "an effect stopped while it waits never starts", "load " + click);

        GameAudio.preloadEffect(click);
        GameAudio.stopAllEffects();
        checkCalls(pool.calls, "preloading a loaded sound does nothing; stopping all stops what sounds", "stop 101");

        final String broken = tempSound("broken");
        check(GameAudio.playEffect(broken) > 0, "an id while the load runs");
        pool.finishLoad(3, 1);
        checkCalls(pool.calls, "a sound that cannot be decoded never plays", "load " + broken);
        check(Log.lines.size() == 2, "the missing and the broken file are each logged once: " + Log.lines);
    }

    private static void music() throws IOException {
        final String track = tempSound("track"), other = tempSound("other");
        GameAudio.setMusicVolume(0.25f);
        GameAudio.playMusic(track, true);
        check(GameAudio.isMusicPlaying(), "the track plays");
        final MediaPlayer first = MediaPlayer.made.get(0);
        checkCalls(first.calls, "the track is opened looped at the volume set",
                   "setDataSource " + track, "setLooping true", "setVolume 0.25", "prepare", "start");
        GameAudio.resumeMusic();
        GameAudio.pauseMusic();
        GameAudio.pauseMusic();
        check(!GameAudio.isMusicPlaying(), "paused");
        GameAudio.resumeMusic();
        check(GameAudio.isMusicPlaying(), "resumed");
        checkCalls(first.calls, "only a playing track pauses, only a paused one resumes", "pause", "start");

        GameAudio.playMusic(other, false);
        checkCalls(first.calls, "a new track replaces the old one", "release");
        check(MediaPlayer.made.size() == 2 && GameAudio.isMusicPlaying(), "the new track plays");
        MediaPlayer.failNextPrepare = true;
        GameAudio.playMusic(track, true);
        check(!GameAudio.isMusicPlaying(), "a track that cannot be prepared is silent");
        check(MediaPlayer.made.get(2).calls.contains("release"), "and its player is released");
        GameAudio.playMusic("/no/such/track.mp3", true);
        check(MediaPlayer.made.size() == 3, "no player for a missing file");
        GameAudio.stopMusic();
        GameAudio.pauseMusic();
        GameAudio.resumeMusic();
        check(!GameAudio.isMusicPlaying(), "nothing plays after stop");
    }

    public static void main(String[] args) throws IOException {
        effects();
        music();
        GameAudio.release();
        check(SoundPool.last.calls.contains("release"), "release frees the pool");
        if (failures > 0) System.exit(1);
        System.out.println("GameAudio: all checks passed");
    }
}
