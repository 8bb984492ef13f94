package com.dorvika.pellovastrin;

import android.content.ContentProvider;
import android.content.ContentValues;
import android.database.Cursor;
import android.net.Uri;
import android.os.ParcelFileDescriptor;

import java.io.File;
import java.io.FileNotFoundException;

// Lends the app an other app was handed in a share one of the player's level files to read, by a
// content address (content://AUTHORITY/NAME.level), only while the share grants it: the files stay
// private to the game. Only a level file's name right in the levels folder is served, read only;
// nothing can be written, listed or deleted through it.
public class LevelFileProvider extends ContentProvider {
    static final String AUTHORITY = "com.dorvika.pellovastrin.levels";

    // The address of one of the player's level files, for the share.
    static Uri addressOf(File level) { return Uri.parse("content://" + AUTHORITY + "/" + level.getName()); }

    @Override
    public boolean onCreate() { return true; }

    // The level file an address names, or null when it names none of the folder's.
    File levelFileOf(Uri uri) {
        if (getContext() == null || !AUTHORITY.equals(uri.getAuthority())) return null;
        String name = uri.getLastPathSegment();
        if (name == null || !name.matches("[a-z0-9-]{1,40}\\.level")) return null;
        File folder = new File(getContext().getFilesDir(), "levels");
        File file = new File(folder, name);
        return LevelShare.readLevel(folder, file.getPath()) != null ? file : null;
    }

    @Override
    public ParcelFileDescriptor openFile(Uri uri, String mode) throws FileNotFoundException {
        if (!"r".equals(mode)) throw new FileNotFoundException("level files are lent to read only");
        File file = levelFileOf(uri);
        if (file == null) throw new FileNotFoundException("not one of the player's level files: " + uri);
        return ParcelFileDescriptor.open(file, ParcelFileDescriptor.MODE_READ_ONLY);
    }

    @Override
    public String getType(Uri uri) { return levelFileOf(uri) != null ? "application/xml" : null; }

    @Override
    public Cursor query(Uri uri, String[] projection, String selection, String[] selectionArgs, String sortOrder) {
        return null;
    }

    @Override
    public Uri insert(Uri uri, ContentValues values) { throw new UnsupportedOperationException("level files are read only"); }

    @Override
    public int delete(Uri uri, String selection, String[] selectionArgs) {
        throw new UnsupportedOperationException("level files are read only");
    }

    @Override
    public int update(Uri uri, ContentValues values, String selection, String[] selectionArgs) {
        throw new UnsupportedOperationException("level files are read only");
    }
}
