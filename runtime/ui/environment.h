#pragma once
// The environment query: the screen's width and height in pixels, from the process's screen
// metrics (fixed in a headless run), when the front end can read the environment.

#include "runtime/object/system_objects.h"

#include <cstdint>

namespace rt {

// The environment structure ("environment").
class Environment : public NonVisualObject {
public:
    std::int32_t screen_width{0};
    std::int32_t screen_height{0};
};

// GetEnvironment: fills `env`; 1, or -1 (and `env` unchanged) when the environment cannot be read.
std::int16_t get_environment(Environment& env);

} // namespace rt
