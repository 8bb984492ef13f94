package android.net;

import android.os.Parcelable;

import java.net.URI;
import java.net.URISyntaxException;

public abstract class Uri implements Parcelable {
    public static Uri parse(String uriString) {
        return new Uri() {
            @Override
            public String toString() { return uriString; }
            @Override
            public String getAuthority() {
                try {
                    return new URI(uriString).getAuthority();
                } catch (URISyntaxException e) {
                    return null;
                }
            }
            @Override
            public String getLastPathSegment() {
                try {
                    String path = new URI(uriString).getPath();  // decoded, as the platform's
                    if (path == null || path.isEmpty()) return null;
                    String[] parts = path.split("/");
                    return parts.length == 0 ? null : parts[parts.length - 1];
                } catch (URISyntaxException e) {
                    return null;
                }
            }
        };
    }
    public abstract String getAuthority();
    public abstract String getLastPathSegment();
}
