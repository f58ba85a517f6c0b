#include "toolkit/backend/Backend.h"

namespace tk {

std::unique_ptr<Application::Backend> makeWindowBackend() { return nullptr; }

}  // namespace tk
