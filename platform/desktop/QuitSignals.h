#pragma once
// HUP, QUIT and TERM (and INT) end the game the way closing its window does: the run loop sees the
// request on its next pass and leaves through the same door, so the progress, the window settings
// and the level's replay are written. The handler only sets a flag (nothing else is safe there).
namespace desktop {

// Installs the handlers; call once, before the window opens (SDL then keeps its own off INT/TERM).
void installQuitSignals();
// The signal that asked the game to end, or 0.
int quitSignal();

} // namespace desktop
