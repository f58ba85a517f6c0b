// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "toolkit/Application.h"

namespace tk {

class Form;

// What differs between the real window and the headless run.
struct Application::Backend {
    virtual ~Backend() = default;
    // Milliseconds since the back-end started (the headless clock is kept by Application).
    virtual double nowMs() const = 0;
    virtual void sleepMs(double ms) = 0;
    // Turns pending system events into posted input events.
    virtual void collectInput(Application&) {}
    // Blocks until a system event arrives or the timeout (ms, < 0: none) passes.
    virtual void waitForEvents(double) {}
    // Draws the form on screen when it needs repainting; `nested` is true inside a handler.
    virtual void present(Form&, bool /*nested*/) {}
    virtual void showWindow(Form&) {}
    virtual void setFullscreen(Form&, bool) {}
    // Sizes the window and its picture as Application::windowScale() and windowFit() say.
    virtual void applyWindowLayout(Form&) {}
};

std::unique_ptr<Application::Backend> makeHeadlessBackend();
std::unique_ptr<Application::Backend> makeWindowBackend();

}  // namespace tk
