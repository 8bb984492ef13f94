package android.opengl;

import android.content.Context;
import android.view.SurfaceHolder;
import android.view.View;

import java.util.ArrayDeque;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.TimeUnit;

import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

// A GL view as the platform runs one: setRenderer starts a GL thread, which runs queued events first,
// then, while resumed and holding a surface, makes the context when it has none (onSurfaceCreated),
// tells each new surface's size (onSurfaceChanged) and draws frame after frame (onDrawFrame, then the
// swap) at a display's pace. onPause waits for the thread to pause and lets the context go unless
// asked to keep it and the device can; surfaceDestroyed waits until the thread has let the surface go.
// The context is an OpenGL ES one from Mesa drawing into a buffer of the surface's size.
public class GLSurfaceView extends View implements SurfaceHolder.Callback {
    public interface Renderer {
        void onSurfaceCreated(GL10 gl, EGLConfig config);
        void onSurfaceChanged(GL10 gl, int width, int height);
        void onDrawFrame(GL10 gl);
    }

    // Some devices lose the context in the background whatever the view asks.
    public static volatile boolean deviceKeepsContexts = true;
    private static final long FRAME_MILLIS = 16;
    private static final GL10 GL = new GL10() {};
    private static final EGLConfig CONFIG = new EGLConfig() {};

    private final Object lock = new Object();
    private final ArrayDeque<Runnable> events = new ArrayDeque<>();
    private Renderer renderer;
    private Thread glThread;
    private int clientVersion = 1;
    private boolean preserveOnPause;
    // Asked by the UI thread / seen by the GL thread.
    private boolean requestPaused, paused, hasSurface, surfaceReleased = true, exit;
    private int surfaceWidth, surfaceHeight;
    private boolean sizeChanged;
    private long target;
    private CompletableFuture<byte[]> capture;
    // Contexts made and frames drawn so far, for the test.
    private int contextsMade, framesDrawn;
    private Throwable failure;

    public GLSurfaceView(Context context) { super(context); }

    public void setEGLContextClientVersion(int version) {
        if (renderer != null) throw new IllegalStateException("setRenderer has already been called for this instance.");
        clientVersion = version;
    }
    public void setPreserveEGLContextOnPause(boolean preserveOnPause) { this.preserveOnPause = preserveOnPause; }

    public void setRenderer(Renderer renderer) {
        if (this.renderer != null) throw new IllegalStateException("setRenderer has already been called for this instance.");
        this.renderer = renderer;
        glThread = new Thread(this::guardedRun, "GLThread");
        glThread.setDaemon(true);
        glThread.start();
    }

    public void queueEvent(Runnable r) {
        synchronized (lock) {
            events.add(r);
            lock.notifyAll();
        }
    }

    public void onPause() {
        synchronized (lock) {
            requestPaused = true;
            lock.notifyAll();
            awaitLocked(() -> paused && events.isEmpty());
        }
    }

    public void onResume() {
        synchronized (lock) {
            requestPaused = false;
            lock.notifyAll();
            awaitLocked(() -> !paused);
        }
    }

    @Override
    public void surfaceCreated(SurfaceHolder holder) {
        synchronized (lock) {
            hasSurface = true;
            surfaceReleased = false;
            lock.notifyAll();
        }
    }

    @Override
    public void surfaceChanged(SurfaceHolder holder, int format, int width, int height) {
        synchronized (lock) {
            surfaceWidth = width;
            surfaceHeight = height;
            sizeChanged = true;
            lock.notifyAll();
        }
    }

    @Override
    public void surfaceDestroyed(SurfaceHolder holder) {
        synchronized (lock) {
            hasSurface = false;
            lock.notifyAll();
            awaitLocked(() -> surfaceReleased);
        }
    }

    // --- for the test -------------------------------------------------------------------------------
    // The picture of the next frame drawn (RGBA rows from the top), once it is drawn.
    public byte[] capture(long timeoutMillis) throws Exception {
        CompletableFuture<byte[]> next = new CompletableFuture<>();
        synchronized (lock) {
            capture = next;
        }
        return next.get(timeoutMillis, TimeUnit.MILLISECONDS);
    }
    public int contextsMade() { synchronized (lock) { return contextsMade; } }
    public int framesDrawn() { synchronized (lock) { return framesDrawn; } }
    public Throwable failure() { synchronized (lock) { return failure; } }

    // The view leaves its window: the GL thread ends and lets its context go.
    public void detach() {
        synchronized (lock) {
            exit = true;
            lock.notifyAll();
        }
        try {
            glThread.join(5000);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    private interface Condition { boolean holds(); }

    private void awaitLocked(Condition condition) {
        long end = System.nanoTime() + TimeUnit.SECONDS.toNanos(10);
        while (!condition.holds() && failure == null && glThread.isAlive()) {
            long left = end - System.nanoTime();
            if (left <= 0) throw new IllegalStateException("the GL thread does not answer");
            try {
                lock.wait(Math.max(1, TimeUnit.NANOSECONDS.toMillis(left)));
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                return;
            }
        }
    }

    private void guardedRun() {
        try {
            loop();
        } catch (Throwable t) {
            synchronized (lock) {
                failure = t;
                lock.notifyAll();
            }
        } finally {
            synchronized (lock) {
                releaseLocked();
                surfaceReleased = true;
                lock.notifyAll();
            }
        }
    }

    private void releaseLocked() {
        if (target != 0) EglStandIn.destroy(target);
        target = 0;
    }

    private void loop() throws InterruptedException {
        while (true) {
            Runnable event = null;
            boolean created = false, changed = false;
            int width, height;
            synchronized (lock) {
                while (true) {
                    if (exit) return;
                    if (!events.isEmpty()) {
                        event = events.poll();
                        break;
                    }
                    if (paused != requestPaused) {
                        paused = requestPaused;
                        if (paused && target != 0 && !(preserveOnPause && deviceKeepsContexts)) releaseLocked();
                        lock.notifyAll();
                    }
                    if (!hasSurface && !surfaceReleased) {
                        // The window's surface goes; a kept context stays for the next one.
                        if (!(preserveOnPause && deviceKeepsContexts)) releaseLocked();
                        surfaceReleased = true;
                        sizeChanged = true;
                        lock.notifyAll();
                    }
                    if (!paused && hasSurface && surfaceWidth > 0 && surfaceHeight > 0) {
                        if (target == 0) {
                            target = EglStandIn.create(clientVersion, surfaceWidth, surfaceHeight);
                            ++contextsMade;
                            created = true;
                            sizeChanged = true;
                        }
                        changed = sizeChanged;
                        sizeChanged = false;
                        break;
                    }
                    lock.wait();
                }
                width = surfaceWidth;
                height = surfaceHeight;
            }
            if (event != null) {
                event.run();
                synchronized (lock) {
                    lock.notifyAll();
                }
                continue;
            }
            if (created) renderer.onSurfaceCreated(GL, CONFIG);
            if (changed) renderer.onSurfaceChanged(GL, width, height);
            renderer.onDrawFrame(GL);
            CompletableFuture<byte[]> asked;
            synchronized (lock) {
                asked = capture;
                capture = null;
            }
            if (asked != null) asked.complete(EglStandIn.read(width, height));
            EglStandIn.swap(target);
            synchronized (lock) {
                ++framesDrawn;
            }
            Thread.sleep(FRAME_MILLIS);
        }
    }
}
