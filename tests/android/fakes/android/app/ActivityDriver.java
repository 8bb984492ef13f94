package android.app;

import android.content.pm.PackageManager;
import android.content.res.AssetManager;
import android.opengl.GLSurfaceView;
import android.view.View;

import java.io.File;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;
import java.util.function.BooleanSupplier;

// What the system does to one activity, in the platform's order, on the thread that made the driver
// (the UI thread): start it, lay its content view out full screen and give its GL view a surface, take
// it to the background and back, and run what other threads post to the UI thread meanwhile.
public final class ActivityDriver {
    private final Thread uiThread = Thread.currentThread();
    private final LinkedBlockingQueue<Runnable> posted = new LinkedBlockingQueue<>();
    private final Activity activity;
    private final int width, height;

    public ActivityDriver(Activity activity, File filesDir, AssetManager assets, PackageManager packages,
                          String packageName, int width, int height) {
        this.activity = activity;
        this.width = width;
        this.height = height;
        activity.driver = this;
        activity.attach(filesDir, assets, packages, packageName);
    }

    // Work for the UI thread, run while the driver waits (runUntil, runFor).
    public void post(Runnable action) { posted.add(action); }

    void runOnUiThread(Runnable action) {
        if (Thread.currentThread() == uiThread) action.run();
        else posted.add(action);
    }

    // onCreate, onResume, the window shown with its content, then the focus.
    public void launch() {
        lifecycle("onCreate", () -> activity.onCreate(null));
        if (activity.contentView == null) throw new IllegalStateException("onCreate set no content view");
        activity.contentView.layout(0, 0, width, height);
        lifecycle("onResume", activity::onResume);
        surfaceCreated();
        activity.onWindowFocusChanged(true);
    }

    // Another app comes to the front: the focus goes, onPause, and the window's surface is destroyed.
    public void toBackground() {
        activity.onWindowFocusChanged(false);
        lifecycle("onPause", activity::onPause);
        GLSurfaceView view = glView();
        if (view != null) view.surfaceDestroyed(null);
    }

    public void toForeground() {
        lifecycle("onResume", activity::onResume);
        surfaceCreated();
        activity.onWindowFocusChanged(true);
    }

    private void surfaceCreated() {
        GLSurfaceView view = glView();
        if (view == null) return;
        view.surfaceCreated(null);
        view.surfaceChanged(null, 1, width, height);
    }

    public View contentView() { return activity.contentView; }

    public GLSurfaceView glView() {
        return activity.contentView instanceof GLSurfaceView ? (GLSurfaceView) activity.contentView : null;
    }

    public boolean finished() { return activity.finished; }

    // Runs posted work until the condition holds; false when it still does not after the timeout.
    public boolean runUntil(BooleanSupplier condition, long timeoutMillis) {
        long end = System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(timeoutMillis);
        while (!condition.getAsBoolean()) {
            long left = end - System.nanoTime();
            if (left <= 0) return false;
            try {
                Runnable action = posted.poll(Math.min(left, TimeUnit.MILLISECONDS.toNanos(10)), TimeUnit.NANOSECONDS);
                if (action != null) action.run();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                return false;
            }
        }
        return true;
    }

    public void runFor(long millis) {
        runUntil(() -> false, millis);
    }

    private void lifecycle(String name, Runnable call) {
        activity.takeSuperCalled();
        call.run();
        if (!activity.takeSuperCalled())
            throw new IllegalStateException("Activity " + activity.getClass().getName() + " did not call through to super." + name + "()");
    }
}
