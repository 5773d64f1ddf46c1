#pragma once

#include "engine/log/Log.h"
#include "engine/state/EngineScope.h"

namespace testsupport {

// A fresh engine state whose log lines go to the capture only, for tests that provoke errors on purpose
// and read them back.
struct QuietEngineScope : engine::EngineScope {
    QuietEngineScope() { engine::Log::SetConsoleEnabled(false); }
};

}  // namespace testsupport
