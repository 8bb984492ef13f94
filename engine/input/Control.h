#pragma once
// The controls of a keyboard or gamepad as the game sees them, whatever device gave them. The
// platform maps its keys and buttons onto these; layers with key input get them (KeypadDelegate),
// and the arrows and Accept that no layer uses move and press the menu focus (MenuFocus).
namespace engine {

enum class Control {
    Left,
    Right,
    Up,
    Down,
    Accept,     // presses the focused button
    Fire,       // in play: fires; elsewhere it presses the focused button like Accept
    Swap,       // in play: swaps the shooter's balls
    Pause,      // in play: pauses, or resumes when paused
    Interrupt,  // play must stop now (the gamepad went away): pauses, never resumes
};

const char* controlName(Control control);

} // namespace engine
