package android.app;

import android.content.Context;
import android.content.Intent;
import android.os.Bundle;
import android.view.KeyEvent;
import android.view.View;
import android.view.Window;

import java.util.ArrayList;
import java.util.List;

// An activity as the system drives it (ActivityDriver): its window, its content view, work posted to
// the UI thread, and whether it was finished.
public class Activity extends Context {
    private final Window window = new Window.Phone();
    private final List<Integer> features = new ArrayList<>();
    View contentView;
    volatile boolean finished;
    ActivityDriver driver;

    // Android throws when a subclass's lifecycle method does not call its super's (ActivityDriver).
    private boolean superCalled;

    protected void onCreate(Bundle savedInstanceState) { superCalled = true; }
    protected void onResume() { superCalled = true; }
    protected void onPause() { superCalled = true; }
    protected void onDestroy() { superCalled = true; }
    public void onWindowFocusChanged(boolean hasFocus) {}

    // The platform's default: the back key finishes the activity.
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (keyCode != KeyEvent.KEYCODE_BACK) return false;
        finish();
        return true;
    }

    public boolean dispatchKeyEvent(KeyEvent event) {
        return event.getAction() == KeyEvent.ACTION_DOWN && onKeyDown(event.getKeyCode(), event);
    }

    public final boolean requestWindowFeature(int featureId) {
        if (contentView != null) throw new IllegalStateException("requestFeature() must be called before adding content");
        features.add(featureId);
        return true;
    }
    public Window getWindow() { return window; }
    public void setContentView(View view) { contentView = view; }

    public final void runOnUiThread(Runnable action) {
        if (driver == null) throw new IllegalStateException("the activity is not running");
        driver.runOnUiThread(action);
    }

    public void finish() { finished = true; }
    public boolean isFinishing() { return finished; }

    boolean takeSuperCalled() {
        boolean was = superCalled;
        superCalled = false;
        return was;
    }
}
