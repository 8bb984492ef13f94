#pragma once
// The screen that opens the exit dialog: Cancel asks it to close the dialog, and while the dialog's
// own more-games panel is open the owner's back key is turned off (the panel takes it).
class ExitGameOwner {
public:
    virtual ~ExitGameOwner() = default;
    virtual void closeExitGame() = 0;
    virtual void setKeypad(bool enabled) = 0;
};
