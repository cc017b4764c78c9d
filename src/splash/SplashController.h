// The Java side's splash controller as the splash thread polls it: attached to the VM once it exists, the controller
// class and its two methods looked up once.
#pragma once

#include <string>

// MainOver: the application's main has returned or thrown (action 3 of the runtime library).
enum class ControllerAction { Nothing, Close, NewText, MainOver };

class SplashController {
public:
    // Nothing until the VM exists and the controller is found; a missing controller is looked up once only.
    ControllerAction poll(std::string& text);
    // Detaches the splash thread from the VM (when the VM exists).
    void finish();

private:
    bool lookUp();

    void* env_ = nullptr;  // the splash thread's JNIEnv
    void* class_ = nullptr;
    void* getAction_ = nullptr;
    void* getText_ = nullptr;
    bool detached_ = false;
};
