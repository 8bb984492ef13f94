#pragma once
// The application object the host runs: its three hooks are called when launching has finished and
// when the app leaves and regains the foreground. Exactly one exists at a time.
namespace engine {

class Application {
public:
    virtual ~Application();
    // The running application, or null.
    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Runs the start hook; returns 0 when it succeeded.
    int run();

protected:
    Application();
};

} // namespace engine
