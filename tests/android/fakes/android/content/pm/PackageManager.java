package android.content.pm;

// The one installed package, last updated at the time the test says.
public class PackageManager {
    public static class NameNotFoundException extends Exception {
        private static final long serialVersionUID = 1L;
        public NameNotFoundException() {}
    }
    private final String installed;
    private final long lastUpdateTime;

    public PackageManager(String installed, long lastUpdateTime) {
        this.installed = installed;
        this.lastUpdateTime = lastUpdateTime;
    }

    public PackageInfo getPackageInfo(String packageName, int flags) throws NameNotFoundException {
        if (!installed.equals(packageName)) throw new NameNotFoundException();
        PackageInfo info = new PackageInfo();
        info.lastUpdateTime = lastUpdateTime;
        return info;
    }
}
