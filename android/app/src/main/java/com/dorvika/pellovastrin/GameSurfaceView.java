package com.dorvika.pellovastrin;

import android.opengl.GLSurfaceView;
import android.view.MotionEvent;

// The GL view the game draws in: an OpenGL ES 2.0 context, its renderer on the GL thread, and every
// touch and key handed to that thread, where the native game runs.
final class GameSurfaceView extends GLSurfaceView {
    private final GameRenderer renderer;

    GameSurfaceView(TopActivity activity) {
        super(activity);
        setEGLContextClientVersion(2);
        // Keeps the context (and the game's textures) across a trip to the background where the
        // device allows it; where it does not, the game restores its GL objects itself.
        setPreserveEGLContextOnPause(true);
        renderer = new GameRenderer(activity, this);
        setRenderer(renderer);
        setFocusableInTouchMode(true);
    }

    @Override
    public void onPause() {
        queueEvent(GameRenderer::nativeOnPause);
        super.onPause();
    }

    @Override
    public void onResume() {
        super.onResume();
        queueEvent(GameRenderer::nativeOnResume);
    }

    void backKey() {
        queueEvent(GameRenderer::nativeBackKey);
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        final int action = event.getActionMasked();
        switch (action) {
        case MotionEvent.ACTION_DOWN:
        case MotionEvent.ACTION_POINTER_DOWN:
        case MotionEvent.ACTION_UP:
        case MotionEvent.ACTION_POINTER_UP: {
            final int index = event.getActionIndex();
            final int id = event.getPointerId(index);
            final float x = event.getX(index), y = event.getY(index);
            final boolean down = action == MotionEvent.ACTION_DOWN || action == MotionEvent.ACTION_POINTER_DOWN;
            queueEvent(() -> {
                if (down) GameRenderer.nativeTouchBegan(id, x, y);
                else GameRenderer.nativeTouchEnded(id, x, y);
            });
            return true;
        }
        case MotionEvent.ACTION_MOVE:
        case MotionEvent.ACTION_CANCEL: {
            final boolean cancel = action == MotionEvent.ACTION_CANCEL;
            final int count = event.getPointerCount();
            final int[] ids = new int[count];
            final float[] xs = new float[count], ys = new float[count];
            for (int i = 0; i < count; ++i) {
                ids[i] = event.getPointerId(i);
                xs[i] = event.getX(i);
                ys[i] = event.getY(i);
            }
            queueEvent(() -> {
                for (int i = 0; i < count; ++i) {
                    if (cancel) GameRenderer.nativeTouchCancelled(ids[i], xs[i], ys[i]);
                    else GameRenderer.nativeTouchMoved(ids[i], xs[i], ys[i]);
                }
            });
            return true;
        }
        default:
            return super.onTouchEvent(event);
        }
    }
}
