package com.dorvika.pellovastrin;

// Stands in for the app's GL renderer in the entry tests: the same native methods, called by the test
// on its own thread with a GL context current, as the GL thread calls them on the phone.
public final class GameRenderer {
    public static native void nativeInit(int width, int height);
    public static native void nativeResize(int width, int height);
    public static native boolean nativeRender();
    public static native void nativeOnPause();
    public static native void nativeOnResume();
    public static native void nativeTouchBegan(int id, float x, float y);
    public static native void nativeTouchMoved(int id, float x, float y);
    public static native void nativeTouchEnded(int id, float x, float y);
    public static native void nativeTouchCancelled(int id, float x, float y);
    public static native void nativeBackKey();
}
