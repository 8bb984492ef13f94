package com.dorvika.pellovastrin;

import android.opengl.GLSurfaceView;

import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

// Runs the native game on the GL thread: the surface-created entry point whenever the context is
// made (the first time it starts the game, later it restores the game's GL objects), the surface
// size, and one native frame per display frame (the native side paces the game's steps itself).
final class GameRenderer implements GLSurfaceView.Renderer {
    private final TopActivity activity;
    private final GLSurfaceView view;
    private boolean ended;

    GameRenderer(TopActivity activity, GLSurfaceView view) {
        this.activity = activity;
        this.view = view;
    }

    // The surface exists (again) in this new context, width x height pixels.
    static native void nativeInit(int width, int height);
    static native void nativeResize(int width, int height);
    // One display frame; false once the game has ended.
    static native boolean nativeRender();
    static native void nativeOnPause();
    static native void nativeOnResume();
    // Pointer positions in view pixels, origin top-left.
    static native void nativeTouchBegan(int id, float x, float y);
    static native void nativeTouchMoved(int id, float x, float y);
    static native void nativeTouchEnded(int id, float x, float y);
    static native void nativeTouchCancelled(int id, float x, float y);
    static native void nativeBackKey();

    @Override
    public void onSurfaceCreated(GL10 unused, EGLConfig config) {
        nativeInit(view.getWidth(), view.getHeight());
    }

    @Override
    public void onSurfaceChanged(GL10 unused, int width, int height) {
        nativeResize(width, height);
    }

    @Override
    public void onDrawFrame(GL10 unused) {
        if (ended) return;
        if (!nativeRender()) {
            ended = true;
            activity.gameEnded();
        }
    }
}
