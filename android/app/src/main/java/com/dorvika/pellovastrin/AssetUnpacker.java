package com.dorvika.pellovastrin;

import android.content.Context;
import android.content.pm.PackageManager;
import android.content.res.AssetManager;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;

// The game reads its pictures, sheets and sounds as ordinary files. They ship in the APK under
// assets/game and are copied into the app's files folder once per installed version (a changed
// install time copies them again); a stamp written last marks a complete copy, so an interrupted one
// is redone at the next start.
final class AssetUnpacker {
    static final String FOLDER = "game";
    private static final String STAMP = ".unpacked";

    private AssetUnpacker() {}

    // The folder that holds the game's files.
    static String unpack(Context context) throws IOException {
        File root = new File(context.getFilesDir(), FOLDER);
        File stamp = new File(root, STAMP);
        String version = installVersion(context);
        if (version.equals(readStamp(stamp))) return root.getAbsolutePath();
        deleteTree(root);
        copyTree(context.getAssets(), FOLDER, root);
        writeFile(stamp, version.getBytes(StandardCharsets.UTF_8));
        return root.getAbsolutePath();
    }

    private static String installVersion(Context context) {
        try {
            return Long.toString(context.getPackageManager().getPackageInfo(context.getPackageName(), 0).lastUpdateTime);
        } catch (PackageManager.NameNotFoundException e) {
            return "unknown";
        }
    }

    private static String readStamp(File stamp) {
        if (!stamp.isFile()) return null;
        try (InputStream in = new FileInputStream(stamp)) {
            return new String(readAll(in), StandardCharsets.UTF_8);
        } catch (IOException e) {
            return null;
        }
    }

    private static void copyTree(AssetManager assets, String path, File target) throws IOException {
        String[] children = assets.list(path);
        if (children == null || children.length == 0) {
            try (InputStream in = assets.open(path)) {
                writeFile(target, readAll(in));
            }
            return;
        }
        if (!target.isDirectory() && !target.mkdirs()) throw new IOException("cannot make " + target);
        for (String child : children) copyTree(assets, path + "/" + child, new File(target, child));
    }

    private static byte[] readAll(InputStream in) throws IOException {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] buffer = new byte[64 * 1024];
        for (int n; (n = in.read(buffer)) > 0; ) out.write(buffer, 0, n);
        return out.toByteArray();
    }

    private static void writeFile(File target, byte[] data) throws IOException {
        File parent = target.getParentFile();
        if (parent != null && !parent.isDirectory() && !parent.mkdirs()) throw new IOException("cannot make " + parent);
        try (OutputStream out = new FileOutputStream(target)) {
            out.write(data);
        }
    }

    private static void deleteTree(File file) {
        File[] children = file.listFiles();
        if (children != null)
            for (File child : children) deleteTree(child);
        file.delete();
    }
}
