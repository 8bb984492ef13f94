package android.view;

public abstract class Window {
    public static final int FEATURE_NO_TITLE = 1;
    private volatile int flags;

    public void setFlags(int flags, int mask) { this.flags = (this.flags & ~mask) | (flags & mask); }
    public void addFlags(int flags) { setFlags(flags, flags); }
    public final WindowManager.LayoutParams getAttributes() {
        WindowManager.LayoutParams params = new WindowManager.LayoutParams();
        params.flags = flags;
        return params;
    }
    public abstract View getDecorView();

    // The platform's window of an activity.
    public static final class Phone extends Window {
        private final View decor = new View(null);
        @Override
        public View getDecorView() { return decor; }
    }
}
