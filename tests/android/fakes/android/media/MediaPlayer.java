package android.media;

import java.io.IOException;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

public class MediaPlayer {
    // Every player made, oldest first; what each was asked.
    public static final List<MediaPlayer> made = Collections.synchronizedList(new ArrayList<>());
    // The next prepare() fails as a file the decoder cannot read.
    public static boolean failNextPrepare = false;
    public final List<String> calls = Collections.synchronizedList(new ArrayList<>());
    private volatile boolean playing, released;

    public MediaPlayer() { made.add(this); }
    public void setDataSource(String path) throws IOException { calls.add("setDataSource " + path); }
    public void setLooping(boolean looping) { calls.add("setLooping " + looping); }
    public void setVolume(float leftVolume, float rightVolume) { calls.add("setVolume " + leftVolume); }
    public void prepare() throws IOException {
        calls.add("prepare");
        if (failNextPrepare) {
            failNextPrepare = false;
            throw new IOException("not a sound");
        }
    }
    public void start() { calls.add("start"); playing = true; }
    public void pause() { calls.add("pause"); playing = false; }
    public void release() { calls.add("release"); playing = false; released = true; }
    public boolean isPlaying() {
        if (released) throw new IllegalStateException("released player asked");
        return playing;
    }
}
