package android.content;

import android.net.Uri;
import android.os.Parcelable;

import java.util.HashMap;
import java.util.Map;

public class Intent {
    public static final String ACTION_VIEW = "android.intent.action.VIEW";
    public static final String ACTION_SEND = "android.intent.action.SEND";
    public static final String ACTION_CHOOSER = "android.intent.action.CHOOSER";
    public static final String EXTRA_TEXT = "android.intent.extra.TEXT";
    public static final String EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
    public static final String EXTRA_STREAM = "android.intent.extra.STREAM";
    public static final int FLAG_GRANT_READ_URI_PERMISSION = 0x00000001;
    private final String action;
    private final Uri data;
    private String type;
    private final Map<String, String> extras = new HashMap<>();
    private final Map<String, Parcelable> parcels = new HashMap<>();
    private int flags;
    private Intent target;  // a chooser's
    public Intent(String action) { this(action, null); }
    public Intent(String action, Uri uri) {
        this.action = action;
        this.data = uri;
    }
    public Intent setType(String type) {
        this.type = type;
        return this;
    }
    public Intent putExtra(String name, String value) {
        extras.put(name, value);
        return this;
    }
    public Intent putExtra(String name, Parcelable value) {
        parcels.put(name, value);
        return this;
    }
    public Intent addFlags(int more) {
        flags |= more;
        return this;
    }
    public int getFlags() { return flags; }
    public Parcelable getParcelableExtra(String name) { return parcels.get(name); }
    public static Intent createChooser(Intent target, CharSequence title) {
        Intent chooser = new Intent(ACTION_CHOOSER);
        chooser.target = target;
        chooser.extras.put("android.intent.extra.TITLE", String.valueOf(title));
        return chooser;
    }
    public String getAction() { return action; }
    public Uri getData() { return data; }
    public String getType() { return type; }
    public String getStringExtra(String name) { return extras.get(name); }
    public Intent chooserTarget() { return target; }
}
