package android.media;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.concurrent.Executor;

public class SoundPool {
    public interface OnLoadCompleteListener {
        void onLoadComplete(SoundPool soundPool, int sampleId, int status);
    }
    public static class Builder {
        public Builder setMaxStreams(int maxStreams) { return this; }
        public Builder setAudioAttributes(AudioAttributes attributes) { return this; }
        public SoundPool build() { return last = new SoundPool(); }
    }

    // The pool most recently built, and what it was asked.
    public static volatile SoundPool last;
    public final List<String> calls = Collections.synchronizedList(new ArrayList<>());
    // Where loads finish by themselves, as the platform's do on the UI thread's looper; unset, the
    // test finishes each one (finishLoad).
    public static volatile Executor loadsFinishOn;
    private OnLoadCompleteListener listener;
    private int nextSound = 1, nextStream = 100;

    public void setOnLoadCompleteListener(OnLoadCompleteListener listener) { this.listener = listener; }
    public int load(String path, int priority) {
        calls.add("load " + path);
        int sound = nextSound++;
        Executor finisher = loadsFinishOn;
        if (finisher != null) finisher.execute(() -> finishLoad(sound, 0));
        return sound;
    }
    public final int play(int soundID, float leftVolume, float rightVolume, int priority, int loop, float rate) {
        calls.add("play " + soundID + " at " + leftVolume + " -> " + nextStream);
        return nextStream++;
    }
    public final void stop(int streamID) { calls.add("stop " + streamID); }
    public final void setVolume(int streamID, float leftVolume, float rightVolume) { calls.add("setVolume " + streamID + " " + leftVolume); }
    public final void release() { calls.add("release"); }

    // What the platform does when a load has finished (status 0: decoded).
    public void finishLoad(int soundID, int status) { listener.onLoadComplete(this, soundID, status); }
}
