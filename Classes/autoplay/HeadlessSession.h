#pragma once
// What every headless play in a process needs, set up once: a quiet log, silent audio, and an
// empty asset folder and a settings store in a private temporary folder, which goes with the
// session. The level manager is a singleton: plays run one after another, never side by side.
#include <string>

namespace headless {

class HeadlessSession {
public:
    HeadlessSession();
    // Lets go of the audio, the profile and the settings store, removes the folder and lets the
    // log speak again.
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    // The private folder; empty when it could not be made (the plays then run without a settings
    // file).
    const std::string& folder() const { return folder_; }
    // The next play starts from a first run's profile: the settings file and the profile go.
    void freshProfile();
    // After a play: the level manager, the scene stack and what they autoreleased go.
    static void endPlay();

private:
    std::string folder_;
    bool debugLogWas_ = false;
};

} // namespace headless
