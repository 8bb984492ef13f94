package android.content.res;

import java.io.File;
import java.io.FileInputStream;
import java.io.FileNotFoundException;
import java.io.IOException;
import java.io.InputStream;
import java.util.Arrays;
import java.util.concurrent.atomic.AtomicInteger;

// The APK's assets/ folder, read from a folder laid out the same way. Like the platform's: list()
// names a folder's entries and gives nothing for a file or a missing path; open() reads a file.
public final class AssetManager {
    private final File root;
    // How many files were opened.
    public final AtomicInteger opened = new AtomicInteger();

    public AssetManager(File root) { this.root = root; }

    public String[] list(String path) throws IOException {
        String[] names = new File(root, path).list();
        if (names == null) return new String[0];
        Arrays.sort(names);
        return names;
    }

    public InputStream open(String fileName) throws IOException {
        File file = new File(root, fileName);
        if (!file.isFile()) throw new FileNotFoundException(fileName);
        opened.incrementAndGet();
        return new FileInputStream(file);
    }
}
