package android.view;

import android.content.Context;

public class View {
    public static final int SYSTEM_UI_FLAG_HIDE_NAVIGATION = 0x00000002;
    public static final int SYSTEM_UI_FLAG_FULLSCREEN = 0x00000004;
    public static final int SYSTEM_UI_FLAG_LAYOUT_STABLE = 0x00000100;
    public static final int SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION = 0x00000200;
    public static final int SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN = 0x00000400;
    public static final int SYSTEM_UI_FLAG_IMMERSIVE_STICKY = 0x00001000;
    private int width, height;
    private boolean focusableInTouchMode;
    private volatile int systemUiVisibility;

    public View(Context context) {}
    public final int getWidth() { return width; }
    public final int getHeight() { return height; }
    public final void layout(int l, int t, int r, int b) {
        width = r - l;
        height = b - t;
    }
    public void setFocusableInTouchMode(boolean focusableInTouchMode) { this.focusableInTouchMode = focusableInTouchMode; }
    public final boolean isFocusableInTouchMode() { return focusableInTouchMode; }
    public boolean onTouchEvent(MotionEvent event) { return false; }
    public boolean dispatchTouchEvent(MotionEvent event) { return onTouchEvent(event); }
    public void setSystemUiVisibility(int visibility) { systemUiVisibility = visibility; }
    public int getSystemUiVisibility() { return systemUiVisibility; }
}
