#pragma once
// The entry path the host drives, shared by the Android glue and the desktop program.

#include <string>

namespace appentry {

// The drawing surface was created (w x h pixels). The first call makes the application and runs
// its start hook; later calls (the context was lost and made again) restore the renderer's device
// objects and post "event_come_to_foreground".
void surfaceCreated(int width, int height);
// The app left / regained the foreground.
void enterBackground();
void enterForeground();
// Desktop option: level to start in (before the first surfaceCreated).
// onlyOpen: only when the profile has that level open (else its theme's level grid).
void setStartLevel(int level, bool onlyOpen = false);
// A level file opened from outside the game (dropped on the window): kept among the player's own
// levels and played at once. False, and why in `error`, when it cannot be played.
bool openLevelFile(const std::string& path, std::string& error);
// Ends the application object (process exit, tests).
void shutdown();

} // namespace appentry
