// The stage's draw commands as JSON for the page's canvas backend.
#pragma once

#include <string>

#include "platform/runtime.h"

#if __has_include("platform/render.h")
#include "platform/render.h"

namespace web {
inline std::string drawJson(const platform::Runtime& runtime) {
  return platform::render::toJson(platform::render::drawStage(runtime));
}
}  // namespace web

#else
#include <nlohmann/json.hpp>

namespace web {
// Interim, until the platform's renderer is in: each visible clip's hit area
// as a plain shape with its caption.
inline std::string drawJson(const platform::Runtime& runtime) {
  nlohmann::json list = nlohmann::json::array();
  runtime.forEachOnStage([&](const platform::ClipPtr& clip, int) {
    for (auto c = clip; c; c = c->parent())
      if (!c->visible()) return;
    const auto area = clip->hitBounds();
    if (!area) return;
    const auto p = clip->localToStage({area->x, area->y});
    list.push_back({{"op", "shape"},
                    {"x", p.x},
                    {"y", p.y},
                    {"w", area->w},
                    {"h", area->h},
                    {"caption", clip->caption().empty() ? clip->name() : clip->caption()}});
  });
  return list.dump();
}
}  // namespace web
#endif
