package android.view;

// One pointer's event (the platform's own may carry several pointers).
public final class MotionEvent {
    public static final int ACTION_DOWN = 0;
    public static final int ACTION_UP = 1;
    public static final int ACTION_MOVE = 2;
    public static final int ACTION_CANCEL = 3;
    public static final int ACTION_POINTER_DOWN = 5;
    public static final int ACTION_POINTER_UP = 6;
    private final int action;
    private final float x, y;

    private MotionEvent(int action, float x, float y) {
        this.action = action;
        this.x = x;
        this.y = y;
    }
    public static MotionEvent obtain(long downTime, long eventTime, int action, float x, float y, int metaState) {
        return new MotionEvent(action, x, y);
    }
    public final int getActionMasked() { return action & 0xff; }
    public final int getActionIndex() { return (action >> 8) & 0xff; }
    public final int getPointerCount() { return 1; }
    public final int getPointerId(int pointerIndex) { return pointer(pointerIndex); }
    public final float getX(int pointerIndex) { pointer(pointerIndex); return x; }
    public final float getY(int pointerIndex) { pointer(pointerIndex); return y; }
    public final void recycle() {}

    private static int pointer(int index) {
        if (index != 0) throw new IllegalArgumentException("pointerIndex out of range");
        return 0;
    }
}
