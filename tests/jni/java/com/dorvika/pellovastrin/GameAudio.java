package com.dorvika.pellovastrin;

import java.util.ArrayList;
import java.util.List;

// Stands in for the app's sound class in the audio backend tests: every static method the library
// calls records its name and arguments; the answers of the two queries are set by the test, and one
// named method can be made to throw.
public final class GameAudio {
    private static final List<String> calls = new ArrayList<>();
    private static boolean musicPlaying = false;
    private static int nextEffectAnswer = 1;
    private static String failing = "";

    private static synchronized void record(String call) {
        calls.add(call);
        if (call.equals(failing) || call.startsWith(failing + ":")) {
            throw new IllegalStateException("sound failure in " + failing);
        }
    }

    // The calls recorded since the last take, oldest first.
    public static synchronized String[] takeCalls() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }

    public static synchronized void answerMusicPlaying(boolean playing) { musicPlaying = playing; }
    public static synchronized void answerPlayEffect(int id) { nextEffectAnswer = id; }
    // The method of this name throws after recording its call ("" for none).
    public static synchronized void failIn(String method) { failing = method; }

    public static void preloadMusic(String path) { record("preloadMusic:" + path); }
    public static void playMusic(String path, boolean loop) { record("playMusic:" + path + ":" + loop); }
    public static void stopMusic() { record("stopMusic"); }
    public static void pauseMusic() { record("pauseMusic"); }
    public static void resumeMusic() { record("resumeMusic"); }
    public static synchronized boolean isMusicPlaying() {
        record("isMusicPlaying");
        return musicPlaying;
    }
    public static void setMusicVolume(float volume) { record("setMusicVolume:" + volume); }

    public static void preloadEffect(String path) { record("preloadEffect:" + path); }
    public static synchronized int playEffect(String path) {
        record("playEffect:" + path);
        return nextEffectAnswer;
    }
    public static void stopEffect(int id) { record("stopEffect:" + id); }
    public static void stopAllEffects() { record("stopAllEffects"); }
    public static void setEffectsVolume(float volume) { record("setEffectsVolume:" + volume); }
}
