package android.media;

import java.io.IOException;

public class MediaPlayer {
    public MediaPlayer() { throw new RuntimeException("Stub!"); }
    public void setDataSource(String path) throws IOException { throw new RuntimeException("Stub!"); }
    public void setLooping(boolean looping) { throw new RuntimeException("Stub!"); }
    public void setVolume(float leftVolume, float rightVolume) { throw new RuntimeException("Stub!"); }
    public void prepare() throws IOException { throw new RuntimeException("Stub!"); }
    public void start() { throw new RuntimeException("Stub!"); }
    public void pause() { throw new RuntimeException("Stub!"); }
    public void release() { throw new RuntimeException("Stub!"); }
    public boolean isPlaying() { throw new RuntimeException("Stub!"); }
}
