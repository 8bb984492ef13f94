package com.dorvika.pellovastrin.run;

import android.opengl.GLSurfaceView;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

// The fake GL view keeps the platform's order, or the app run would prove nothing: the context's
// creation before the size before frames, queued events between frames even while paused, no
// frames while paused, a kept context not made again after a new surface, a lost one made again.
public final class GlViewOrderCheck {
    private static final List<String> calls = new ArrayList<>();
    private static int failures;

    public static void main(String[] args) throws Exception {
        GLSurfaceView view = new GLSurfaceView(null);
        view.setEGLContextClientVersion(2);
        view.setPreserveEGLContextOnPause(true);
        view.setRenderer(new GLSurfaceView.Renderer() {
            @Override
            public void onSurfaceCreated(GL10 gl, EGLConfig config) { record("created"); }
            @Override
            public void onSurfaceChanged(GL10 gl, int width, int height) { record("changed " + width + "x" + height); }
            @Override
            public void onDrawFrame(GL10 gl) { record("frame"); }
        });
        Thread.sleep(100);
        check(taken().isEmpty(), "nothing is drawn before there is a surface");

        view.surfaceCreated(null);
        view.surfaceChanged(null, 1, 64, 32);
        check(startsWith(framesIn(), "created", "changed 64x32", "frame", "frame"), "the context, its size, then frames");

        view.onPause();
        taken();  // the frames drawn before the pause
        view.queueEvent(() -> record("event"));
        Thread.sleep(100);
        check(taken().equals(Arrays.asList("event")), "paused: queued events run, no frames");

        view.surfaceDestroyed(null);
        view.onResume();
        view.surfaceCreated(null);
        view.surfaceChanged(null, 1, 64, 32);
        check(startsWith(framesIn(), "changed 64x32", "frame"), "a kept context: the new surface's size, then frames");

        GLSurfaceView.deviceKeepsContexts = false;
        view.onPause();
        GLSurfaceView.deviceKeepsContexts = true;
        taken();  // the frames drawn before the pause
        view.onResume();
        check(startsWith(framesIn(), "created", "changed 64x32", "frame"), "a lost context is made again, with its size");
        check(view.contextsMade() == 2 && view.failure() == null, "two contexts made, no failure on the GL thread");
        view.detach();
        System.out.println(failures == 0 ? "the fake GL view keeps the platform's order" : failures + " checks failed");
        System.exit(failures == 0 ? 0 : 1);
    }

    private static synchronized void record(String call) { calls.add(call); }

    // The calls once two frames are in (the GL thread may be slow to start on a busy machine).
    private static List<String> framesIn() throws InterruptedException {
        for (int waited = 0; waited < 10000; waited += 10) {
            synchronized (GlViewOrderCheck.class) {
                if (calls.stream().filter("frame"::equals).count() >= 2) break;
            }
            Thread.sleep(10);
        }
        return taken();
    }

    private static synchronized List<String> taken() {
        List<String> all = new ArrayList<>(calls);
        calls.clear();
        return all;
    }

    // The calls begin so, and then only frames follow; or the size again, as on the platform, where
    // the GL thread may draw a new surface's first frame before the window has told its size.
    private static boolean startsWith(List<String> calls, String... first) {
        if (calls.size() < first.length || !calls.subList(0, first.length).equals(Arrays.asList(first))) {
            System.out.println("  the calls were " + calls);
            return false;
        }
        return calls.subList(first.length, calls.size()).stream().allMatch(c -> c.equals("frame") || c.startsWith("changed "));
    }

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok: " : "FAILED: ") + what);
        if (!ok) ++failures;
    }
}
