package android.opengl;

// The EGL calls of the GL thread (EglStandIn.c): a context of one client version with a drawing
// surface of one size, current on the calling thread.
final class EglStandIn {
    static {
        System.loadLibrary("eglstandin");
    }
    private EglStandIn() {}
    static native long create(int clientVersion, int width, int height);
    static native void destroy(long target);
    static native void swap(long target);
    // What was drawn, RGBA rows from the top.
    static native byte[] read(int width, int height);
}
