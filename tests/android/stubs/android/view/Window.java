package android.view;

public abstract class Window {
    public static final int FEATURE_NO_TITLE = 1;
    public void setFlags(int flags, int mask) { throw new RuntimeException("Stub!"); }
    public void addFlags(int flags) { throw new RuntimeException("Stub!"); }
    public abstract View getDecorView();
}
