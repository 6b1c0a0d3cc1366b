// The script interpreter, the dump, the tree and the terminal mode.
#include "app/driver/driver.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>

#include "platform/layout.h"
#include "platform/render.h"

namespace driver {

std::optional<platform::AdsMode> parseAdsMode(const std::string& word) {
  if (word == "none") return platform::AdsMode::None;
  if (word == "fill") return platform::AdsMode::Fill;
  if (word == "nofill") return platform::AdsMode::NoFill;
  return std::nullopt;
}

using platform::ClipPtr;
using platform::Point;

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

namespace {

std::optional<std::int64_t> parseCount(const std::string& s) {
  std::int64_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < 0) return std::nullopt;
  return v;
}

std::optional<double> parseCoordinate(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string num(double v) {
  char buf[32];
  if (v == std::floor(v) && std::fabs(v) < 1e15) {
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
  } else {
    std::snprintf(buf, sizeof buf, "%.6g", v);
  }
  return buf;
}

std::string pointText(Point p) {
  return "(" + num(p.x) + ", " + num(p.y) + ")";
}

std::string q(const std::string& typed) {
  return quotedText(typed);
}

// The reason's own words are short; what it quotes was cut by q(), and the
// whole is held to a bound of its own all the same.
std::string ignored(const std::string& why) {
  return "ignored: " + platform::shownText(why, 4 * kQuotedBytes) + "\n";
}

}  // namespace

Driver::Driver(platform::Runtime& runtime, DocumentHooks hooks, DriverOptions options)
    : runtime_(runtime),
      hooks_(std::move(hooks)),
      options_(options),
      probe_(runtime, hooks_),
      narrator_(runtime, probe_.reader()) {}

// ---------------------------------------------------------------- paths

// ---------------------------------------------------------------- taps

ClipPtr Driver::resolve(const std::string& path, std::string& why) const {
  return probe_.resolve(path, why);
}

std::string Driver::pathOf(const ClipPtr& clip) const {
  return probe_.pathOf(clip);
}

std::string Driver::shownPath(const ClipPtr& clip) const {
  return probe_.shownPath(clip);
}

bool Driver::inputEnabled() const {
  return probe_.inputEnabled();
}

std::vector<Tappable> Driver::tappables() const {
  return probe_.tappables();
}

nlohmann::ordered_json Driver::dump() {
  return probe_.dump();
}

std::string Driver::tapAt(Point p, bool press, const std::string& what) {
  const ClipPtr hit = runtime_.hitTest(p);
  const int ran = press ? runtime_.press(p) : runtime_.tap(p);
  narrator_.tapped();
  if (ran > 0) return "";
  const std::string head =
      std::string(press ? "press" : "tap") + (what.empty() ? "" : " " + q(what));
  if (!inputEnabled()) return ignored(head + ": input is locked");
  if (!hit) return ignored(head + " at " + pointText(p) + " reaches no clip");
  return ignored(head + " at " + pointText(p) + " lands on " + pathOf(hit) +
                 ", which has no listener");
}

std::string Driver::tapPath(const std::string& path, bool press) {
  std::string why;
  const ClipPtr clip = resolve(path, why);
  if (!clip) return ignored(why);
  // A clip kept after it left the display (a level clip, say) has no place
  // on the stage that a finger could touch.
  if (!clip->onStage()) return ignored(q(path) + " is not on the stage");
  const auto centre = runtime_.centreOf(clip);
  if (!centre)
    return ignored(q(path) + (clip->hitBounds() ? " lies outside its parents' clip areas"
                                                : " has no hit area"));
  return tapAt(*centre, press, path);
}

// ---------------------------------------------------------------- dump and tree

std::string Driver::tree(const std::string& path) {
  ClipPtr root = runtime_.mainTimeline();
  if (!path.empty()) {
    std::string why;
    root = resolve(path, why);
    if (!root) return ignored(why);
  }
  if (!root) return ignored("no main timeline");
  std::string out;
  std::function<void(const ClipPtr&, int)> visit = [&](const ClipPtr& c, int depth) {
    const std::string label = c->currentLabel();
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') +
           (c->name().empty() ? std::string("(main)") : c->name()) +
           " label=" + (label.empty() ? "-" : label) +
           " frame=" + std::to_string(c->currentFrame()) + "/" + std::to_string(c->totalFrames()) +
           (c->visible() ? " visible" : " hidden") + " x=" + num(c->x()) + " y=" + num(c->y()) +
           (c->isPlaying() ? " playing" : "") +
           (c->isText() ? " text=" + nlohmann::json(c->text()).dump() : "") + "\n";
    for (const ClipPtr& child : c->children()) visit(child, depth + 1);
  };
  visit(root, 0);
  return out;
}

// ---------------------------------------------------------------- commands

std::string Driver::takeOpened() {
  std::string out;
  const auto& opened = runtime_.browser().opened();
  if (options_.printOpened)
    for (std::size_t i = openedPrinted_; i < opened.size(); ++i)
      out += "opened: " + opened[i] + "\n";
  openedPrinted_ = opened.size();
  return out;
}

std::string usageOf(const CommandInfo& c) {
  std::string out;
  for (const auto& form : c.forms)
    out += (out.empty() ? "" : " | ") + c.name + (form.empty() ? "" : " " + form);
  return out + (c.note.empty() ? "" : " " + c.note);
}

namespace {

// The one word of `args` when it is one of `choices`.
std::optional<std::string> oneOf(const std::vector<std::string>& args,
                                 std::initializer_list<const char*> choices) {
  if (args.size() == 1)
    for (const char* c : choices)
      if (args[0] == c) return args[0];
  return std::nullopt;
}

std::optional<std::int64_t> oneCount(const std::vector<std::string>& args) {
  return args.size() == 1 ? parseCount(args[0]) : std::nullopt;
}

}  // namespace

std::optional<std::string> Driver::tapCommand(const Args& a, bool press) {
  if (a.size() == 1) return tapPath(a[0], press);
  if (a.size() != 2) return std::nullopt;
  const auto x = parseCoordinate(a[0]), y = parseCoordinate(a[1]);
  if (!x || !y) return ignored("bad coordinates " + q(a[0]) + " " + q(a[1]));
  return tapAt({*x, *y}, press, "");
}

const std::vector<Driver::Command>& Driver::table() {
  using R = std::optional<std::string>;
  static const std::vector<Command> commands = {
      {{"tap",
        {"PATH", "X Y"},
        "",
        "a tap at the centre of the clip at PATH (or at stage point X Y), delivered by the hit "
        "test"},
       [](Driver& d, const Args& a) { return d.tapCommand(a, false); }},
      {{"press", {"PATH", "X Y"}, "", "a press (a finger put down, not lifted) at the same places"},
       [](Driver& d, const Args& a) { return d.tapCommand(a, true); }},
      {{"wait", {"MS"}, "(a whole number, 0 or more)", "advance virtual time by MS milliseconds"},
       [](Driver& d, const Args& a) -> R {
         const auto n = oneCount(a);
         if (!n) return std::nullopt;
         if (*n > kMaxWaitMs)
           return ignored("wait " + q(a[0]) + " is more than a day (" + num(kMaxWaitMs) + " ms)");
         d.runtime_.advance(*n);
         return "";
       }},
      {{"step", {"N"}, "(a whole number, 0 or more)", "run N frame steps"},
       [](Driver& d, const Args& a) -> R {
         const auto n = oneCount(a);
         if (!n) return std::nullopt;
         const auto most =
             std::min<std::int64_t>(static_cast<std::int64_t>(kMaxWaitMs / d.runtime_.frameMs()),
                                    std::numeric_limits<int>::max());
         if (*n > most)
           return ignored("step " + q(a[0]) + " is more than a day of frame steps (" + num(most) +
                          ")");
         d.runtime_.stepFrames(static_cast<int>(*n));
         return "";
       }},
      {{"key", {"back|menu|search"}, "", "a hardware key"},
       [](Driver& d, const Args& a) -> R {
         const auto k = oneOf(a, {"back", "menu", "search"});
         if (!k) return std::nullopt;
         d.runtime_.keyDown(*k == "back"   ? platform::Key::Back
                            : *k == "menu" ? platform::Key::Menu
                                           : platform::Key::Search);
         return "";
       }},
      {{"app", {"away|back"}, "", "the app sent away / brought back"},
       [](Driver& d, const Args& a) -> R {
         const auto w = oneOf(a, {"away", "back"});
         if (!w) return std::nullopt;
         if (*w == "away")
           d.runtime_.appAway();
         else
           d.runtime_.appBack();
         return "";
       }},
      {{"net", {"down|up"}, "", "every network interface inactive / one active"},
       [](Driver& d, const Args& a) -> R {
         const auto w = oneOf(a, {"down", "up"});
         if (!w) return std::nullopt;
         d.runtime_.setNetUp(*w == "up");
         return "";
       }},
      {{"ads", {"none|fill|nofill"}, "", "the ad stand-in's behaviour from now on"},
       [](Driver& d, const Args& a) -> R {
         const auto mode = a.size() == 1 ? parseAdsMode(a[0]) : std::nullopt;
         if (!mode) return std::nullopt;
         d.runtime_.ads().setMode(*mode);
         return "";
       }},
      {{"dump", {""}, "", "one line of JSON with the state"},
       [](Driver& d, const Args& a) -> R {
         if (!a.empty()) return std::nullopt;
         // Trace lines are valid UTF-8 already; no other text may stop a run.
         return d.dump().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
       }},
      {{"layout",
        {"[W H]"},
        "(the view's size, 1280 720 unless given)",
        "the laid-out screen as one line of JSON"},
       [](Driver& d, const Args& a) -> R {
         if (a.size() != 0 && a.size() != 2) return std::nullopt;
         platform::layout::View view{1280, 720};
         if (a.size() == 2) {
           const auto w = parseCount(a[0]), h = parseCount(a[1]);
           if (!w || !h || *w < 1 || *h < 1 || *w > 100000 || *h > 100000)
             return ignored("bad view size " + a[0] + " " + a[1]);
           view = {static_cast<double>(*w), static_cast<double>(*h)};
         }
         const auto& st = d.runtime_.library().stage();
         return platform::layout::toJson(platform::layout::layOut(
                    platform::render::drawStage(d.runtime_), st.width, st.height, view)) +
                "\n";
       }},
      {{"tree", {"[PATH]"}, "", "the display tree below PATH, one clip a line"},
       [](Driver& d, const Args& a) -> R {
         if (a.size() > 1) return std::nullopt;
         return d.tree(a.empty() ? "" : a[0]);
       }},
  };
  return commands;
}

std::vector<CommandInfo> Driver::commands() {
  std::vector<CommandInfo> out;
  for (const auto& c : table()) out.push_back(c.info);
  return out;
}

std::string Driver::commandHelp() {
  std::size_t width = 0;
  for (const auto& c : table())
    width = std::max(width, usageOf({c.info.name, c.info.forms, "", ""}).size());
  std::string out;
  for (const auto& c : table()) {
    const std::string forms = usageOf({c.info.name, c.info.forms, "", ""});
    out += "  " + forms + std::string(width - forms.size() + 2, ' ') + c.info.what + "\n";
  }
  return out;
}

std::string Driver::command(const std::string& line) {
  if (quit()) {
    if (quitPrinted_) return "";
    quitPrinted_ = true;
    return "quit\n";
  }
  const auto w = words(line);
  if (w.empty() || w[0][0] == '#') return "";
  const auto& commands = table();
  const auto it = std::find_if(commands.begin(), commands.end(),
                               [&](const Command& c) { return c.info.name == w[0]; });
  std::string out;
  if (it == commands.end()) {
    out = ignored("unknown command " + q(w[0]));
  } else {
    const auto result = it->run(*this, Args(w.begin() + 1, w.end()));
    out = result ? *result : ignored("usage: " + usageOf(it->info));
  }
  std::string tail = takeOpened();
  if (quit() && !quitPrinted_) {
    quitPrinted_ = true;
    tail += "quit\n";
  }
  return out + tail;
}

namespace {

enum class LineRead { Line, End, TooLong };

// The next line of `in` without its end ("\n", "\r\n" or a lone "\r"), read
// no further than `max` bytes into it: TooLong when the line goes on past them.
LineRead readLine(std::istream& in, std::string& line, std::size_t max) {
  line.clear();
  std::streambuf* buf = in.rdbuf();
  if (!buf) return LineRead::End;
  constexpr int eof = std::char_traits<char>::eof();
  for (bool any = false;; any = true) {
    const int c = buf->sbumpc();
    if (c == eof) return any ? LineRead::Line : LineRead::End;
    if (c == '\n') return LineRead::Line;
    if (c == '\r') {
      if (buf->sgetc() == '\n') buf->sbumpc();
      return LineRead::Line;
    }
    if (line.size() == max) return LineRead::TooLong;
    line.push_back(static_cast<char>(c));
  }
}

}  // namespace

std::optional<std::string> Driver::run(std::istream& in, std::ostream& out) {
  std::string line;
  for (std::size_t number = 1; !quitPrinted_; ++number) {
    const LineRead r = readLine(in, line, kMaxScriptLineBytes);
    if (r == LineRead::End) break;
    if (r == LineRead::TooLong)
      return "line " + std::to_string(number) + " is longer than " +
             std::to_string(kMaxScriptLineBytes) + " bytes";
    if (number == 1 && line.starts_with("\xef\xbb\xbf")) line.erase(0, 3);
    out << command(line) << std::flush;
  }
  if (quit() && !quitPrinted_) out << command("");
  return std::nullopt;
}

// ---------------------------------------------------------------- paths shown

}  // namespace driver
