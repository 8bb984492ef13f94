package com.dorvika.pellovastrin;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;

// What the share sheet gets of one of the player's levels: the text of its level file, read only
// when the path the game gives is a level file right inside the levels folder (no way out of it, no
// link to elsewhere) and no bigger than a level file may be.
final class LevelShare {
    static final int MAX_BYTES = 64 * 1024;

    private LevelShare() {}

    // The file's text, or null when it is not a level file of the folder or cannot be read.
    static String readLevel(File folder, String path) {
        if (path == null || !path.endsWith(".level")) return null;
        try {
            File file = new File(path).getCanonicalFile();
            File parent = file.getParentFile();
            if (parent == null || !parent.equals(folder.getCanonicalFile()) || !file.isFile()) return null;
            if (file.length() > MAX_BYTES) return null;
            try (InputStream in = new FileInputStream(file)) {
                ByteArrayOutputStream out = new ByteArrayOutputStream();
                byte[] buffer = new byte[8192];
                for (int n; (n = in.read(buffer)) > 0;) {
                    out.write(buffer, 0, n);
                    if (out.size() > MAX_BYTES) return null;  // it grew while being read
                }
                return new String(out.toByteArray(), StandardCharsets.UTF_8);
            }
        } catch (IOException | SecurityException e) {
            return null;
        }
    }
}
