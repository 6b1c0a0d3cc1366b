// The stage's draw commands as JSON for the page's canvas backend
// (app/web/canvas.js), made by the platform's renderer.
#pragma once

#include <string>

#include "platform/render.h"
#include "platform/runtime.h"

namespace web {
inline std::string drawJson(const platform::Runtime& runtime) {
  return platform::render::toJson(platform::render::drawStage(runtime));
}
}  // namespace web
