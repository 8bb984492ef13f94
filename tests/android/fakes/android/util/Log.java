package android.util;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

public final class Log {
    // Every line logged, from whichever thread.
    public static final List<String> lines = Collections.synchronizedList(new ArrayList<>());
    public static int d(String tag, String msg) { lines.add("D " + tag + ": " + msg); return 0; }
    public static int w(String tag, String msg) { lines.add("W " + tag + ": " + msg); return 0; }
    public static int e(String tag, String msg) { lines.add("E " + tag + ": " + msg); return 0; }
}
