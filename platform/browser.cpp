// The browser: the addresses opened, and the opener program for them.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "platform/opener.h"
#include "platform/services.h"
#include "platform/take_new.h"

namespace platform {

// Requires only the scheme and its colon, in either letter case: "HTTPS:x" and even a bare "http:"
// pass, while "httpx:" fails because the character after "http" is not a colon.
bool isWebLink(std::string_view url) {
  const auto schemeIs = [&](std::string_view scheme) {
    if (url.size() <= scheme.size() || url[scheme.size()] != ':') return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  if (!schemeIs("http") && !schemeIs("https")) return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    // Without the cast, where char is signed, a UTF-8 byte such as 0xC3 would be negative and
    // count as below 0x20.
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7f;
  });
}

// The address and window are recorded before any check, so a refused link still stays in opened_
// and windows_, which grow in step.
void Browser::open(const std::string& url, const std::string& window) {
  opened_.push_back(url);
  windows_.push_back(window);
  const auto failed = [&](const std::string& why) {
    // An address as a trace line shows it: a long one is cut.
    trace_.line("browser: cannot open " + shownText(url, 200) + ": " + why);
  };
  Opening* opening = nullptr;
  if (!opener_.empty()) {
    opening = &openings_.emplace_back();
    opening->url = url;
    opening->index = opened_.size() - 1;
  }
  const auto refused = [&](const std::string& why) {
    if (opening) {
      opening->state = Opening::State::Failed;
      opening->why = why;
    }
    failed(why);
  };
  if (!isWebLink(url)) return refused("not an http: or https: link without control characters");
  // With no opener program set, a valid link is only recorded; a bad one has already been traced
  // above.
  if (!opening) return;
  if (const auto why = startOpener(opener_, url, opening->pid)) refused(*why);
}

void Browser::checkOpeners() {
  for (auto& o : openings_) {
    if (o.state != Opening::State::Running) continue;
    // No outcome leaves the entry Running, to be asked about again on the next call; an empty one
    // means success, any other text is the reason for failure.
    const auto outcome = openerOutcome(o.pid);
    if (!outcome) continue;
    o.state = outcome->empty() ? Opening::State::Opened : Opening::State::Failed;
    if (!outcome->empty()) o.why = opener_ + " " + *outcome;
  }
}

std::vector<std::string> Browser::takeNew() {
  return takeFrom(opened_, taken_);
}

}  // namespace platform
