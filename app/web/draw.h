// The stage's laid-out boxes as JSON for the page's canvas backend
// (app/web/canvas.js): the platform's renderer, then its layout for the
// page's view size (platform/layout.h).
#pragma once

#include <string>

#include "platform/layout.h"
#include "platform/render.h"
#include "platform/runtime.h"

namespace web {
inline platform::layout::Screen screenOf(const platform::Runtime& runtime,
                                         platform::layout::View view) {
  const auto& st = runtime.library().stage();
  return platform::layout::layOut(platform::render::drawStage(runtime), st.width, st.height, view);
}
inline std::string layoutJson(const platform::Runtime& runtime, platform::layout::View view) {
  return platform::layout::toJson(screenOf(runtime, view));
}
}  // namespace web
