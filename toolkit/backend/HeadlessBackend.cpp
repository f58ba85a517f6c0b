// SPDX-License-Identifier: MIT
#include "toolkit/backend/Backend.h"

namespace tk {
namespace {

// No window: the clock is virtual (Application keeps it), nothing is shown.
struct HeadlessBackend : Application::Backend {
    double nowMs() const override { return 0; }
    void sleepMs(double) override {}
};

}  // namespace

std::unique_ptr<Application::Backend> makeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace tk
