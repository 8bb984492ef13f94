package android.content;

import android.content.pm.PackageManager;
import android.content.res.AssetManager;

import java.io.File;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

public abstract class Context {
    private File filesDir;
    private AssetManager assets;
    private PackageManager packages;
    private String packageName;
    // Every intent started, in order.
    public final List<Intent> started = Collections.synchronizedList(new ArrayList<>());

    // What the system hands a new context (the app's folder, its APK's assets, its package).
    public void attach(File filesDir, AssetManager assets, PackageManager packages, String packageName) {
        this.filesDir = filesDir;
        this.assets = assets;
        this.packages = packages;
        this.packageName = packageName;
    }

    public File getFilesDir() {
        if (!filesDir.isDirectory() && !filesDir.mkdirs()) throw new IllegalStateException("no files folder " + filesDir);
        return filesDir;
    }
    public AssetManager getAssets() { return assets; }
    public PackageManager getPackageManager() { return packages; }
    public String getPackageName() { return packageName; }
    public void startActivity(Intent intent) { started.add(intent); }
}
