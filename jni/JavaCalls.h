#pragma once
// The library's calls into the host activity, com/dorvika/pellovastrin/TopActivity.
//
// Every call is fire-and-forget: the static method is looked up by name and signature each time,
// and a missing VM, class or method skips the call with one log line. An exception thrown by the
// host method is cleared (and logged) so that later calls still work. Exported with C names for
// other native code in the app.

// The host activity's class, as the JNI names it.
inline constexpr const char* kHostActivityClass = "com/dorvika/pellovastrin/TopActivity";

extern "C" {

// Calls the host's static void name().
void callStaticJavaFunctionByName(const char* name);
// Calls the host's static void name(int).
void callStaticJavaFunctionByNameINT(const char* name, int value);
// Calls the host's static void name(String) with `text` (zero-terminated UTF-8; invalid bytes
// arrive as U+FFFD). A null text skips the call.
void callStaticJavaFunctionByNameSTRING(const char* name, const char* text);
// Calls the host's static void name(String, String); a null text skips the call.
void callStaticJavaFunctionByNameSTRING2(const char* name, const char* first, const char* second);

// Fixed no-argument calls for other native callers: each calls the host method of its own name
// without the ending "JNI" (showAdmobJNI and hideAdmobJNI keep their full names).
void showMoreJNI();
void showInterstitialJNI();
void displayExitDialogJNI();
void showAdmobJNI();
void hideAdmobJNI();
void gotoMarketJNI();
void openUrlJNI();

} // extern "C"
