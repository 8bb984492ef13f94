package com.dorvika.pellovastrin;

import android.media.AudioAttributes;
import android.media.MediaPlayer;
import android.media.SoundPool;
import android.util.Log;

import java.io.File;
import java.io.IOException;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;

// The game's sound on the phone, called by the native library (jni/JniAudioBackend) on the GL thread:
// one MediaPlayer for the background track and a SoundPool for the effects. Paths are files the
// native side resolved. A file that is missing or cannot be played is logged once and stays silent.
//
// SoundPool loads in the background and cannot play a sound before it is loaded, so an effect asked
// for too early waits for its load and starts then. The game gets ids of its own (> 0), which stay
// valid whether the effect waits, plays or has finished.
public final class GameAudio {
    private static final String TAG = "GameAudio";
    private static final int MAX_STREAMS = 16;
    // Ids of effects that may still sound; older ones have long finished and are forgotten.
    private static final int REMEMBERED_EFFECTS = 64;

    private static MediaPlayer music;
    private static boolean musicPaused;
    private static float musicVolume = 1f;
    private static float effectsVolume = 1f;

    private static SoundPool pool;
    private static final Map<String, Integer> sounds = new HashMap<>();  // path -> SoundPool sound id
    private static final Set<Integer> loadedSounds = new HashSet<>();
    private static final Map<Integer, List<Integer>> waiting = new HashMap<>();  // sound -> our ids
    private static final Map<Integer, Integer> streams = new LinkedHashMap<Integer, Integer>() {
        @Override
        protected boolean removeEldestEntry(Map.Entry<Integer, Integer> eldest) {
            return size() > REMEMBERED_EFFECTS;
        }
    };  // our id -> SoundPool stream id
    private static final Set<String> reported = new HashSet<>();
    private static int nextId = 1;

    private GameAudio() {}

    private static boolean usable(String path) {
        if (new File(path).isFile()) return true;
        if (reported.add(path)) Log.w(TAG, "sound file missing: " + path);
        return false;
    }

    // --- background music --------------------------------------------------------------------------
    public static synchronized void preloadMusic(String path) {
        // MediaPlayer prepares a track when it starts; only say early when the file is not there.
        usable(path);
    }

    public static synchronized void playMusic(String path, boolean loop) {
        stopMusic();
        if (!usable(path)) return;
        MediaPlayer player = new MediaPlayer();
        try {
            player.setDataSource(path);
            player.setLooping(loop);
            player.setVolume(musicVolume, musicVolume);
            player.prepare();
            player.start();
            music = player;
        } catch (IOException | RuntimeException e) {
            player.release();
            if (reported.add(path)) Log.w(TAG, "cannot play " + path + ": " + e);
        }
    }

    public static synchronized void stopMusic() {
        if (music == null) return;
        music.release();
        music = null;
        musicPaused = false;
    }

    public static synchronized void pauseMusic() {
        if (music == null || !music.isPlaying()) return;
        music.pause();
        musicPaused = true;
    }

    public static synchronized void resumeMusic() {
        if (music == null || !musicPaused) return;
        music.start();
        musicPaused = false;
    }

    public static synchronized boolean isMusicPlaying() {
        return music != null && music.isPlaying();
    }

    public static synchronized void setMusicVolume(float volume) {
        musicVolume = volume;
        if (music != null) music.setVolume(volume, volume);
    }

    // --- effects -----------------------------------------------------------------------------------
    private static SoundPool pool() {
        if (pool == null) {
            AudioAttributes attributes = new AudioAttributes.Builder()
                    .setUsage(AudioAttributes.USAGE_GAME)
                    .setContentType(AudioAttributes.CONTENT_TYPE_SONIFICATION)
                    .build();
            pool = new SoundPool.Builder().setMaxStreams(MAX_STREAMS).setAudioAttributes(attributes).build();
            pool.setOnLoadCompleteListener((soundPool, sound, status) -> loaded(sound, status));
        }
        return pool;
    }

    private static int soundFor(String path) {
        Integer known = sounds.get(path);
        if (known != null) return known;
        if (!usable(path)) return 0;
        int sound = pool().load(path, 1);
        if (sound == 0) {
            if (reported.add(path)) Log.w(TAG, "cannot load " + path);
            return 0;
        }
        sounds.put(path, sound);
        return sound;
    }

    // SoundPool's listener, on the thread that has a looper (the UI thread).
    private static synchronized void loaded(int sound, int status) {
        List<Integer> ids = waiting.remove(sound);
        if (status != 0) {
            sounds.values().remove(sound);
            Log.w(TAG, "a sound could not be decoded (status " + status + ")");
            return;
        }
        loadedSounds.add(sound);
        if (ids != null)
            for (int id : ids) start(id, sound);
    }

    private static void start(int id, int sound) {
        int stream = pool.play(sound, effectsVolume, effectsVolume, 1, 0, 1f);
        if (stream != 0) streams.put(id, stream);
    }

    public static synchronized void preloadEffect(String path) {
        soundFor(path);
    }

    public static synchronized int playEffect(String path) {
        int sound = soundFor(path);
        if (sound == 0) return 0;
        int id = nextId;
        nextId = nextId == Integer.MAX_VALUE ? 1 : nextId + 1;
        if (loadedSounds.contains(sound)) start(id, sound);
        else {
            List<Integer> ids = waiting.get(sound);
            if (ids == null) waiting.put(sound, ids = new ArrayList<>());
            ids.add(id);
        }
        return id;
    }

    public static synchronized void stopEffect(int id) {
        Integer stream = streams.remove(id);
        if (stream != null) {
            pool.stop(stream);
            return;
        }
        for (List<Integer> ids : waiting.values()) ids.remove(Integer.valueOf(id));
    }

    public static synchronized void stopAllEffects() {
        if (pool != null)
            for (int stream : streams.values()) pool.stop(stream);
        streams.clear();
        waiting.clear();
    }

    public static synchronized void setEffectsVolume(float volume) {
        effectsVolume = volume;
        if (pool != null)
            for (int stream : streams.values()) pool.setVolume(stream, volume, volume);
    }

    // The activity is going away: every player is released.
    static synchronized void release() {
        stopMusic();
        stopAllEffects();
        if (pool != null) pool.release();
        pool = null;
        sounds.clear();
        loadedSounds.clear();
    }
}
