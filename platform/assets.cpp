// Loading and validating the asset library (format in assets/FORMAT.md).
//
// Parsing checks each file on its own (valid JSON, field types, symbols
// defined once); validate() checks the library as a whole (every referenced
// symbol exists, labels and child spans lie inside the frames, no symbol
// contains itself, and one instance nests and makes no more clips than the
// bounds in assets.h). Every error names the file and, where there is one,
// the symbol.
#include "platform/assets.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>

#include "platform/files.h"

namespace platform {

namespace {

using Json = nlohmann::json;

[[noreturn]] void fail(const std::string& file, const std::string& symbol,
                       const std::string& what) {
  // An empty symbol name marks an error of the file as a whole, so the message reads "a.json: must
  // hold one JSON object" rather than naming a symbol ''.
  if (symbol.empty()) throw AssetError(file + ": " + what);
  throw AssetError(file + ": symbol '" + symbol + "': " + what);
}

// Reads the fields of one JSON object, reporting wrong types against the
// file and symbol being read.
class FieldReader {
 public:
  // obj, file and symbol are kept as references and must outlive the reader; only `where` is
  // copied. The object test is made here, so the accessors below can look up keys without testing
  // for it again.
  FieldReader(const Json& obj, const std::string& file, const std::string& symbol,
              std::string where = {})
      : obj_(obj), file_(file), symbol_(symbol), where_(std::move(where)) {
    if (!obj.is_object()) fail(file_, symbol_, prefix() + "must be an object");
  }

  bool has(const char* key) const { return obj_.contains(key); }
  const Json& at(const char* key) const { return obj_.at(key); }

  // An absent key gives the fallback, but a key that is present with null is a wrong type and
  // fails. 3.0 is refused too, since the JSON library holds it as a float.
  int integer(const char* key, int fallback) const {
    if (!has(key)) return fallback;
    const Json& v = at(key);
    if (!v.is_number_integer()) wrong(key, "an integer");
    return v.get<int>();
  }
  double number(const char* key, double fallback) const {
    if (!has(key)) return fallback;
    const Json& v = at(key);
    if (!v.is_number()) wrong(key, "a number");
    return v.get<double>();
  }
  bool boolean(const char* key, bool fallback) const {
    if (!has(key)) return fallback;
    const Json& v = at(key);
    if (!v.is_boolean()) wrong(key, "true or false");
    return v.get<bool>();
  }
  // There is no fallback here or in array(): at() on an absent key throws the JSON library's own
  // exception, not AssetError, so callers ask has() first.
  std::string string(const char* key) const {
    const Json& v = at(key);
    if (!v.is_string()) wrong(key, "a string");
    return v.get<std::string>();
  }
  const Json& array(const char* key) const {
    const Json& v = at(key);
    if (!v.is_array()) wrong(key, "an array");
    return v;
  }
  Rect rect(const char* key) const {
    const Json& v = array(key);
    // The size is tested first, so the v[0]..v[3] below exist. Whole numbers and fractions are
    // both taken.
    if (v.size() != 4 ||
        !std::all_of(v.begin(), v.end(), [](const Json& n) { return n.is_number(); }))
      wrong(key, "[x, y, w, h]");
    return Rect{v[0].get<double>(), v[1].get<double>(), v[2].get<double>(), v[3].get<double>()};
  }
  // With where_ "room" and key "box" the message becomes "a.json: symbol 'hall': room: field 'box'
  // must be [x, y, w, h]". Being [[noreturn]], it lets the accessors go straight on to the
  // conversion after their test.
  [[noreturn]] void wrong(const std::string& key, const std::string& what) const {
    fail(file_, symbol_, prefix() + "field '" + key + "' must be " + what);
  }

 private:
  std::string prefix() const { return where_.empty() ? "" : where_ + ": "; }
  const Json& obj_;
  const std::string& file_;
  const std::string& symbol_;
  std::string where_;
};

// The *.json files below `folder` (its path `path`), recursively, appended
// to `files` in the order of their paths: each folder's names sorted, a
// folder's files where its name falls among them. Links to files are taken
// (they are read through), links to folders are not followed.
void jsonFilesBelow(const std::string& root, const std::string& path,
                    std::vector<std::string>& files) {
  DIR* const folder = ::opendir(path.c_str());
  // `root` is the folder the caller asked for and is what the message names, even when the folder
  // that failed is one further down.
  if (!folder) throw AssetError(root + ": cannot be read: " + std::strerror(errno));
  struct Entry {
    std::string name;
    bool isFolder;
  };
  std::vector<Entry> entries;
  // readdir returns null both at the end of the listing and on an error, and only errno tells the
  // two apart, so it has to be zero before the loop starts.
  errno = 0;
  for (const dirent* e; (e = ::readdir(folder));) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    // What the name is, where the listing does not say: a link is looked
    // through, but only to a file.
    unsigned char type = e->d_type;
    struct stat st {};
    // Some file systems do not fill in d_type. The entry is then looked up without following
    // links, so that a link still shows as a link and goes through the same test as one the
    // listing named.
    if (type == DT_UNKNOWN) {
      if (::fstatat(::dirfd(folder), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      type = S_ISLNK(st.st_mode)   ? DT_LNK
             : S_ISREG(st.st_mode) ? DT_REG
             : S_ISDIR(st.st_mode) ? DT_DIR
                                   : DT_UNKNOWN;
    }
    if (type == DT_LNK) {
      if (::fstatat(::dirfd(folder), e->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
      type = DT_REG;
    }
    // A name is a JSON file's when it ends in ".json" after a stem.
    const bool json = name.size() > 5 && name.substr(name.size() - 5) == ".json";
    // A folder is kept whatever its name, even "x.json". Other files, and things such as sockets,
    // are dropped here.
    if (type == DT_DIR || (type == DT_REG && json))
      entries.push_back({std::string(name), type == DT_DIR});
    errno = 0;
  }
  // Saved at once, because closedir may change errno. The folder is closed before the throw below,
  // so an error leaves no handle open.
  const int listError = errno;
  ::closedir(folder);
  if (listError != 0) throw AssetError(root + ": cannot be read: " + std::strerror(listError));
  // The order readdir gives is not defined. Sorting makes the load order, and with it which of two
  // clashing files is reported, the same on each run.
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
  const std::string prefix = path.back() == '/' ? path : path + "/";
  // Subfolders are entered only after this folder has been closed, so deep trees do not pile up
  // open handles. Entries a.json, b (a folder holding c.json) and d.json give a.json, b/c.json,
  // d.json.
  for (const Entry& e : entries) {
    if (e.isFolder)
      jsonFilesBelow(root, prefix + e.name, files);
    else
      files.push_back(prefix + e.name);
  }
}

// The error_code form does not throw, so a missing path and a plain file both end in the same
// AssetError. It follows links, so `dir` itself may be a link to a folder, unlike the folders
// below it.
std::vector<std::string> jsonFilesBelow(const std::string& dir) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) throw AssetError(dir + ": not a folder");
  std::vector<std::string> files;
  jsonFilesBelow(dir, dir, files);
  return files;
}

}  // namespace

// The words a symbol's 'kind' may have, matched exactly. A new kind has to be added here before a
// file can use it; "note" also has a rule of its own in checkSymbols().
const std::vector<std::string> kSymbolKinds = {
    "button", "arrow", "hotspot", "view",  "item",   "note",  "target", "lock",     "wheel",
    "switch", "lamp",  "door",    "panel", "dialog", "popup", "ad",     "backdrop", "text"};

// This list and the next are passed to oneOf(), which also prints them in its error, so their
// order here is the order in the message.
const std::vector<std::string> kPlaces = {"floor", "wall", "surface"};
const std::vector<std::string> kSizes = {"furniture", "fixture", "item"};

// The patterns and lights parseRoom() accepts. "plain" and "none" are its defaults for a room that
// names neither, so they must stay in the lists.
const std::vector<std::string> kRoomPatterns = {"plain", "stripes", "dots",      "planks",
                                                "tiles", "bricks",  "wallpaper", "stone",
                                                "table", "drawer",  "paper",     "metal"};
const std::vector<std::string> kRoomLights = {"window", "lamp", "none"};

// Parses one symbol object into `out` and adds the inline symbols of its
// children to the library under "<parent>/<instance>".
struct SymbolParser {
  // The map of the one file being read, not the library's. define() finds clashes inside the file,
  // and addText() finds those with earlier files.
  std::map<std::string, Symbol>& symbols;
  const std::string& file;

  // `depth` counts the inline symbols around this one.
  void add(const std::string& name, const Json& obj, int depth = 1) {
    // Tested before anything is read, which bounds the recursion between add() and placement().
    // Only inline symbols count here; nesting through symbol names is measured later by
    // measureInstances().
    if (depth > kMaxNesting)
      fail(file, name, "inline symbols nested more than " + std::to_string(kMaxNesting) + " deep");
    Symbol s;
    s.name = name;
    s.file = file;
    FieldReader r(obj, file, name);
    // Read before the children, because placement() takes the parent's frame count as the default
    // end of a child's span.
    s.frames = r.integer("frames", 1);
    if (s.frames < 1) fail(file, name, "field 'frames' must be at least 1");
    if (r.has("labels")) {
      for (const Json& pair : r.array("labels")) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() ||
            !pair[1].is_number_integer())
          r.wrong("labels", "a list of [name, frame] pairs");
        s.labels.emplace_back(pair[0].get<std::string>(), pair[1].get<int>());
      }
      // Labels are put in frame order, and the sort is stable so that labels on one frame keep the
      // order of the file: b on 5, a on 1, c on 5 becomes a, b, c. That the frames lie in range is
      // checked in checkSymbols().
      std::stable_sort(s.labels.begin(), s.labels.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
    }
    if (r.has("box")) s.box = r.rect("box");
    if (r.has("clip")) s.clipArea = r.rect("clip");
    if (r.has("text")) s.text = r.string("text");
    if (r.has("caption")) s.caption = r.string("caption");
    if (r.has("captions")) s.labelCaptions = labelPairs(r, "captions", "text");
    if (r.has("icon")) s.icon = iconName(r, "icon", r.string("icon"));
    if (r.has("icons")) {
      s.labelIcons = labelPairs(r, "icons", "icon name");
      // Called only for its check; the names are already stored.
      for (auto& [label, icon] : s.labelIcons) iconName(r, "icons", icon);
    }
    if (r.has("kind")) {
      s.kind = r.string("kind");
      if (std::find(kSymbolKinds.begin(), kSymbolKinds.end(), s.kind) == kSymbolKinds.end())
        fail(file, name, "unknown kind '" + s.kind + "'");
    }
    // Must come after 'box' is read, since a room without a box of its own takes the symbol's.
    if (r.has("room")) s.room = parseRoom(s, r.at("room"));
    if (r.has("place")) s.place = oneOf(r, "place", kPlaces);
    if (r.has("size")) s.size = oneOf(r, "size", kSizes);
    if (r.has("tint")) s.tint = colour(r, "tint");
    s.ghost = r.boolean("ghost", false);
    if (r.has("locks")) {
      for (const Json& entry : r.array("locks")) {
        LockSign lock;
        // The tests run left to right, so the conversion to a string is reached only for a string.
        // The last one also fills lock.tint.
        if (!entry.is_array() || entry.size() != 3 || !entry[0].is_string() ||
            !entry[1].is_string() || !entry[2].is_string() ||
            !parseColour(entry[2].get<std::string>(), lock.tint))
          r.wrong("locks", "a list of [label, icon name, \"#rrggbb\"] triples");
        lock.label = entry[0].get<std::string>();
        lock.icon = iconName(r, "locks", entry[1].get<std::string>());
        s.labelLocks.push_back(std::move(lock));
      }
    }
    if (r.has("tints")) {
      for (const auto& [label, text] : labelPairs(r, "tints", "colour")) {
        unsigned value = 0;
        if (!parseColour(text, value)) r.wrong("tints", "a list of [label, \"#rrggbb\"] pairs");
        s.labelTints.emplace_back(label, value);
      }
    }
    if (r.has("opened")) s.opened = parseOpened(s, r.at("opened"));
    if (r.has("said")) {
      for (const Json& entry : r.array("said")) {
        if (!entry.is_array() || entry.size() != 2 || !entry[0].is_number_integer() ||
            !entry[1].is_string())
          r.wrong("said", "a list of [flag, words] pairs");
        s.said.emplace_back(entry[0].get<int>(), entry[1].get<std::string>());
      }
    }
    if (r.has("children")) {
      // An inline child is added to the map while its parent is still being read, so "hall/door"
      // is defined before "hall". A symbol written out under the name "hall/door" in the same file
      // clashes with it in define().
      for (const Json& child : r.array("children"))
        s.children.push_back(placement(s, child, depth));
    }
    define(std::move(s));
  }

  static std::vector<std::pair<std::string, std::string>> labelPairs(const FieldReader& r,
                                                                     const char* key,
                                                                     const std::string& what) {
    // Pairs keep the file's order and repeats are let through; checkLabelPairs() refuses repeated
    // and unknown labels once the whole library is known.
    std::vector<std::pair<std::string, std::string>> out;
    for (const Json& pair : r.array(key)) {
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
        r.wrong(key, "a list of [label, " + what + "] pairs");
      out.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
    }
    return out;
  }

  // Icon names are the sets' own: lower-case words of letters and digits
  // joined by hyphens ("old-key"), of the colour set, or of another set after
  // its prefix and a colon ("game-icons:locked-chest"). Whether the set holds
  // the name is the art check's business (the library does not know the sets).
  static const std::string& iconName(const FieldReader& r, const char* key,
                                     const std::string& name) {
    // One word of an icon name: not empty, no hyphen at either end and no two in a row. "old-key"
    // passes; "-key", "old--key" and "Old" do not.
    const auto word = [](const std::string& w) {
      bool ok =
          !w.empty() && w.front() != '-' && w.back() != '-' && w.find("--") == std::string::npos;
      for (const char ch : w)
        ok = ok && ((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-');
      return ok;
    };
    // Split at the first colon only. A second colon falls into the right-hand word and fails
    // there, and ":key" fails because its left-hand word is empty.
    const std::size_t colon = name.find(':');
    const bool ok = colon == std::string::npos
                        ? word(name)
                        : word(name.substr(0, colon)) && word(name.substr(colon + 1));
    if (!ok)
      r.wrong(key, "an icon name of lower-case letters, digits and hyphens, not '" + name + "'");
    // This is the caller's own string, not a copy. A caller that passes a temporary has to copy
    // the result within the same expression, as add() does for 'icon'.
    return name;
  }

  OpenedLook parseOpened(const Symbol& s, const Json& obj) const {
    FieldReader r(obj, file, s.name, "opened");
    // A misspelt field is an error here and in parseRoom(), whereas add() passes over fields of a
    // symbol that it does not know.
    for (const auto& [key, value] : obj.items())
      if (key != "caption" && key != "icon" && key != "tint")
        fail(file, s.name, "opened: unknown field '" + key + "'");
    OpenedLook look;
    // Reads the caption and tests it in one go, so an absent caption and an empty one give the
    // same error.
    if (!r.has("caption") || (look.caption = r.string("caption")).empty())
      fail(file, s.name, "opened: no 'caption'");
    if (r.has("icon")) iconName(r, "icon", look.icon = r.string("icon"));
    if (r.has("tint")) look.tint = colour(r, "tint");
    return look;
  }

  Room parseRoom(const Symbol& s, const Json& obj) const {
    FieldReader r(obj, file, s.name, "room");
    static const std::set<std::string> kFields = {"box",     "wall",  "floor",   "trim",
                                                  "pattern", "light", "floor_y", "parts_drawn"};
    for (const auto& [key, value] : obj.items())
      if (!kFields.count(key)) fail(file, s.name, "room: unknown field '" + key + "'");
    Room room;
    // The room's own box wins, then the symbol's. With neither there is nothing to measure
    // 'floor_y' against, so the file is refused.
    if (r.has("box")) {
      room.box = r.rect("box");
    } else if (s.box) {
      room.box = *s.box;
    } else {
      fail(file, s.name, "room: the symbol has no box, so the room needs a 'box'");
    }
    if (!r.has("wall")) fail(file, s.name, "room: no 'wall' colour");
    room.wall = colour(r, "wall");
    // The wall colour is the one colour a room must give; floor and trim fall back to it, so it
    // has to be read first.
    room.floor = r.has("floor") ? colour(r, "floor") : room.wall;
    room.trim = r.has("trim") ? colour(r, "trim") : room.wall;
    room.pattern = r.has("pattern") ? r.string("pattern") : "plain";
    if (std::find(kRoomPatterns.begin(), kRoomPatterns.end(), room.pattern) == kRoomPatterns.end())
      fail(file, s.name, "room: unknown pattern '" + room.pattern + "'");
    room.light = r.has("light") ? r.string("light") : "none";
    if (std::find(kRoomLights.begin(), kRoomLights.end(), room.light) == kRoomLights.end())
      fail(file, s.name, "room: unknown light '" + room.light + "'");
    if (r.has("floor_y")) {
      const double y = r.number("floor_y", 0);
      // Both edges count as inside: a box with y 100 and h 300 takes a floor_y from 100 to 400.
      // The value is in the same coordinates as the box, not measured from its top.
      if (y < room.box.y || y > room.box.y + room.box.h)
        fail(file, s.name, "room: 'floor_y' lies outside the room's box");
      room.floorY = y;
    }
    room.partsDrawn = r.boolean("parts_drawn", true);
    return room;
  }

  static std::string oneOf(const FieldReader& r, const char* key,
                           const std::vector<std::string>& words) {
    std::string value = r.string(key);
    if (std::find(words.begin(), words.end(), value) == words.end()) {
      std::string list;
      // The first word opens with a quote and the later ones with a comma before it, giving
      // 'floor', 'wall', 'surface'.
      for (const std::string& w : words) list += (list.empty() ? "'" : ", '") + w + "'";
      r.wrong(key, "one of " + list + ", not '" + value + "'");
    }
    return value;
  }

  static unsigned colour(const FieldReader& r, const char* key) {
    unsigned value = 0;
    if (!parseColour(r.string(key), value)) r.wrong(key, "a colour \"#rrggbb\"");
    return value;
  }

  // "#rrggbb" -> 0xRRGGBB.
  static bool parseColour(const std::string& text, unsigned& value) {
    // `value` means something only when the result is true. After a bad digit it holds a leftover,
    // and the callers here raise an error instead of using it.
    value = 0;
    bool ok = text.size() == 7 && text[0] == '#';
    for (std::size_t i = 1; ok && i < text.size(); ++i) {
      const char ch = text[i];
      const int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                        : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                        : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                 : -1;
      ok = digit >= 0;
      // Each digit shifts the earlier ones up by four bits. "#0080ff" runs 0, 0, 8, 128, 2063,
      // 33023, which is 0x0080ff.
      value = value * 16 + static_cast<unsigned>(digit);
    }
    return ok;
  }

  Placement placement(const Symbol& parent, const Json& obj, int depth) {
    FieldReader r(obj, file, parent.name, "a child");
    Placement p;
    if (!r.has("name")) fail(file, parent.name, "a child has no 'name'");
    p.name = r.string("name");
    // A second reader over the same object, made once the name is known, so that later errors can
    // say which child is meant.
    FieldReader c(obj, file, parent.name, "child '" + p.name + "'");
    if (!c.has("symbol")) fail(file, parent.name, "child '" + p.name + "' has no 'symbol'");
    const Json& sym = c.at("symbol");
    if (sym.is_string()) {
      p.symbol = sym.get<std::string>();
    } else if (sym.is_object()) {
      // The inline symbol gets a name made from its parent's, and the placement refers to it by
      // that name like any other symbol. The later checks need no special case for it.
      p.symbol = parent.name + "/" + p.name;
      add(p.symbol, sym, depth + 1);
    } else {
      c.wrong("symbol", "a symbol name or a symbol object");
    }
    // Without 'from' and 'to' a child is there on all frames of its parent. In a parent of 10
    // frames, 'from' 4 alone gives 4..10; 'from' 11 gives 11..10, which checkSymbols() refuses.
    p.from = c.integer("from", 1);
    p.to = c.integer("to", parent.frames);
    p.position = {c.number("x", 0), c.number("y", 0)};
    p.visible = c.boolean("visible", true);
    if (c.has("caption")) {
      // An absent caption is allowed, but one given as "" is an error.
      p.caption = c.string("caption");
      if (p.caption.empty()) c.wrong("caption", "a caption of some words");
    }
    return p;
  }

  void define(Symbol s) {
    auto it = symbols.find(s.name);
    if (it != symbols.end()) fail(file, s.name, "is already defined in " + it->second.file);
    // The key is copied out first because the symbol holding it is moved in the same call.
    std::string name = s.name;
    symbols.emplace(std::move(name), std::move(s));
  }
};

void AssetLibrary::addText(const std::string& text, const std::string& fileName) {
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const Json::exception& e) {  // parse errors and number overflows
    // The JSON library's exceptions are turned into AssetError, so callers have one type to catch
    // and the message names the file.
    fail(fileName, "", std::string("malformed JSON: ") + e.what());
  }
  if (!doc.is_object()) fail(fileName, "", "must hold one JSON object");
  // Everything is read into locals first so a bad file adds nothing.
  const std::string none;
  // The readers keep a reference to the symbol name, so the empty name is a local that outlives
  // them, not a literal that would make a temporary.
  FieldReader top(doc, fileName, none);
  StageInfo stage = stage_;
  if (top.has("stage")) {
    // A non-empty stageFile_ is the mark that some file has given the stage, so only one file may
    // do so. Fields it leaves out keep their present values, as `stage` starts as a copy of
    // stage_.
    if (!stageFile_.empty()) fail(fileName, "", "'stage' is already given in " + stageFile_);
    FieldReader st(top.at("stage"), fileName, none, "stage");
    stage.width = st.integer("width", stage.width);
    stage.height = st.integer("height", stage.height);
    stage.fps = st.integer("fps", stage.fps);
    if (stage.width < 1 || stage.height < 1 || stage.fps < 1)
      fail(fileName, "", "stage: width, height and fps must be at least 1");
    if (stage.fps > kMaxFps)
      fail(fileName, "", "stage: fps must be at most " + std::to_string(kMaxFps));
  }
  std::string document;
  if (top.has("document")) {
    if (!documentFile_.empty())
      fail(fileName, "", "'document' is already given in " + documentFile_);
    document = top.string("document");
  }
  std::vector<std::string> sounds;
  if (top.has("sounds")) {
    for (const Json& s : top.array("sounds")) {
      if (!s.is_string()) top.wrong("sounds", "a list of names");
      sounds.push_back(s.get<std::string>());
    }
  }
  std::map<std::string, Symbol> parsed;
  if (top.has("symbols")) {
    const Json& syms = top.at("symbols");
    if (!syms.is_object()) top.wrong("symbols", "an object");
    // The parser fills `parsed`, not the library, so an error halfway through the symbols leaves
    // the library as it was.
    SymbolParser parser{parsed, fileName};
    for (const auto& [name, obj] : syms.items()) parser.add(name, obj);
    for (auto& [name, s] : parsed) {
      auto it = symbols_.find(name);
      if (it != symbols_.end()) fail(fileName, name, "is already defined in " + it->second.file);
    }
  }
  // From here on the file is only stored: all calls to fail() lie above, and a new check belongs
  // there too.
  if (top.has("stage")) {
    stage_ = stage;
    stageFile_ = fileName;
  }
  if (top.has("document")) {
    document_ = std::move(document);
    documentFile_ = fileName;
  }
  // Repeated sound names are kept; hasSound() only asks whether a name is present.
  sounds_.insert(sounds_.end(), sounds.begin(), sounds.end());
  // Moves the map's nodes over without copying symbols. merge() would leave behind any name the
  // library already has, which the loop above has ruled out.
  symbols_.merge(parsed);
}

namespace {

// Names met so far, each once: a symbol has few labels as a rule, looked
// through in turn; past kFew they are kept in a set, so that no library makes
// the checks slow. The names are views of the library's own strings.
class NameSet {
 public:
  // Whether `name` is new (it is then added).
  bool insert(std::string_view name) {
    // many_ being empty means the list is in use. The first 16 names go to few_; the next call
    // copies them all into many_ and from then on only the set is asked. If that 17th name is a
    // repeat, the set still answers false.
    if (many_.empty() && few_.size() < kFew) {
      if (contains(name)) return false;
      few_.push_back(name);
      return true;
    }
    if (many_.empty()) many_.insert(few_.begin(), few_.end());
    return many_.insert(name).second;
  }
  bool contains(std::string_view name) const {
    return many_.empty() ? std::find(few_.begin(), few_.end(), name) != few_.end()
                         : many_.count(name) != 0;
  }
  void clear() {
    // Both have to be emptied: a set left filled would keep the list out of use and still know the
    // old names.
    few_.clear();
    many_.clear();
  }

 private:
  static constexpr std::size_t kFew = 16;
  std::vector<std::string_view> few_;
  std::set<std::string_view> many_;
};

// Per-label values (captions, icons) name labels the symbol has, each once.
template <typename Pairs, typename LabelOf>
void checkLabelPairs(const Symbol& s, const NameSet& labels, const Pairs& pairs, LabelOf labelOf,
                     const char* what, NameSet& given) {
  // `given` is working space lent by the caller, so that one set serves many symbols. What it held
  // before is thrown away.
  given.clear();
  for (const auto& pair : pairs) {
    // labelOf must return a reference into the pair. `given` keeps only a view of the label, which
    // has to stay valid after this turn of the loop.
    const std::string& label = labelOf(pair);
    if (!labels.contains(label))
      fail(s.file, s.name, std::string(what) + " for the unknown label '" + label + "'");
    if (!given.insert(label))
      fail(s.file, s.name, "two " + std::string(what) + "s for the label '" + label + "'");
  }
}

}  // namespace

void AssetLibrary::validate() const {
  symbols();  // every body read
  // Goes through symbols_ directly, which is why the bodies are read first. It must also run
  // before measureInstances(), whose lookups with at() would meet an unknown symbol with a bare
  // std::out_of_range instead of an error naming the file.
  checkSymbols();
  measureInstances();
}

// `named` switches only the test that each child's symbol exists; the other checks run either way.
void AssetLibrary::checkSymbols(bool named) const {
  // A symbol with no labels of its own goes by the labels of what places it
  // (gathered only for those that give per-label values).
  std::map<std::string_view, NameSet> placedAmong;
  for (const auto& [name, s] : symbols_)
    if (s.labels.empty() &&
        !(s.labelCaptions.empty() && s.labelIcons.empty() && s.labelTints.empty()))
      placedAmong[name];
  // Looks one level up and joins the labels of all symbols that place this one. If "lamp" has no
  // labels but stands in "hall", labelled "off" and "on", it may give a caption for "on".
  if (!placedAmong.empty())
    for (const auto& [name, s] : symbols_)
      for (const Placement& p : s.children)
        if (const auto it = placedAmong.find(p.symbol); it != placedAmong.end())
          for (const auto& [label, frame] : s.labels) it->second.insert(label);
  const NameSet none;
  NameSet seen, given;
  // The return type is written out because a lambda would otherwise return a copy of the label,
  // and the views kept in `given` would point at a string already gone.
  const auto first = [](const auto& pair) -> const std::string& { return pair.first; };
  for (const auto& [name, s] : symbols_) {
    seen.clear();
    for (const auto& [label, frame] : s.labels) {
      if (!seen.insert(label)) fail(s.file, name, "duplicate label '" + label + "'");
      if (frame < 1 || frame > s.frames)
        fail(s.file, name,
             "label '" + label + "' on frame " + std::to_string(frame) + " outside frames 1.." +
                 std::to_string(s.frames));
    }
    const NameSet* labels = &seen;
    if (s.labels.empty()) {
      // A symbol missing from placedAmong gives no captions, icons or tints, so the empty set is
      // enough for it.
      const auto it = placedAmong.find(name);
      labels = it == placedAmong.end() ? &none : &it->second;
    }
    checkLabelPairs(s, *labels, s.labelCaptions, first, "caption", given);
    checkLabelPairs(s, *labels, s.labelIcons, first, "icon", given);
    checkLabelPairs(s, *labels, s.labelTints, first, "tint", given);
    // Locks are held against the symbol's own labels alone. A symbol without labels cannot borrow
    // its parents' for them, as it can for captions, icons and tints.
    checkLabelPairs(
        s, seen, s.labelLocks, [](const LockSign& l) -> const std::string& { return l.label; },
        "lock", given);
    if (s.opened && (s.kind != "note" || s.opened->caption.empty()))
      fail(s.file, name, "'opened' is a look once read, with a caption, of a note only");
    std::set<int> flags;
    for (const auto& [flag, words] : s.said) {
      if (flag < 1) fail(s.file, name, "'said' names flag " + std::to_string(flag) + ", below 1");
      if (!flags.insert(flag).second)
        fail(s.file, name, "'said' names flag " + std::to_string(flag) + " twice");
      if (words.empty())
        fail(s.file, name, "'said' gives flag " + std::to_string(flag) + " no words");
    }
    for (const Placement& p : s.children) {
      if (named && !symbols_.count(p.symbol))
        fail(s.file, name, "child '" + p.name + "' uses the unknown symbol '" + p.symbol + "'");
      // Together the three tests demand 1 <= from <= to <= frames, so a span covers at least one
      // frame.
      if (p.from < 1 || p.to > s.frames || p.from > p.to)
        fail(s.file, name,
             "child '" + p.name + "' spans frames " + std::to_string(p.from) + ".." +
                 std::to_string(p.to) + " outside frames 1.." + std::to_string(s.frames));
    }
  }
  checkDocument();
}

void AssetLibrary::checkDocument() const {
  // A library without a document is valid; only a name that leads nowhere is an error.
  if (!document_.empty() && !symbols_.count(document_))
    fail(documentFile_, document_, "the document symbol is not defined");
}

// A symbol that contains itself would be instantiated without end; one that
// nests too deep or makes too many clips could not be held. The symbols are
// walked depth first with a stack of their own (a library may chain any
// number of them), each measured once all its children are.
void AssetLibrary::measureInstances() const {
  // A symbol counts itself, so one without children has depth 1 and makes 1 clip.
  struct Size {
    int depth = 1;
    std::int64_t clips = 1;  // held at kMaxClipsPerInstance + 1
  };
  std::map<std::string, Size> measured;
  // Meeting a child that is in here means the walk has come back to a symbol it is still inside, a
  // cycle. A symbol merely used in two places is in `measured` by then and is passed over.
  std::set<std::string> open;  // the symbols on the stack
  for (const auto& [root, rootSymbol] : symbols_) {
    if (measured.count(root)) continue;
    // Each entry holds a symbol and the index of the child to look at next, so the walk resumes
    // there once the child above it is done.
    std::vector<std::pair<const Symbol*, std::size_t>> stack{{&rootSymbol, 0}};
    open.insert(root);
    while (!stack.empty()) {
      // Refers to the symbol in the library, not to the stack entry, so it stays valid when the
      // stack grows or is popped below.
      const Symbol& s = *stack.back().first;
      const std::size_t next = stack.back().second++;
      if (next < s.children.size()) {
        const Placement& p = s.children[next];
        if (measured.count(p.symbol)) continue;
        if (open.count(p.symbol))
          fail(s.file, s.name, "child '" + p.name + "' contains its own symbol '" + p.symbol + "'");
        open.insert(p.symbol);
        stack.emplace_back(&symbols_.at(p.symbol), 0);
        continue;
      }
      Size size;
      // All children are measured by now. With one plain child and one of depth 3 making 4 clips,
      // the depth is max(1, 2, 4) = 4 and the clips are 1 + 1 + 4 = 6. A symbol placed twice
      // counts twice, whatever frames the placements span.
      for (const Placement& p : s.children) {
        const Size& c = measured.at(p.symbol);
        size.depth = std::max(size.depth, c.depth + 1);
        // Symbols that each place the next one twice double the count at every level. Holding the
        // sum one above the bound keeps it from overflowing and still lets the test below see that
        // it is too large.
        size.clips = std::min(size.clips + c.clips, kMaxClipsPerInstance + 1);
      }
      if (size.depth > kMaxNesting)
        fail(s.file, s.name, "nests symbols more than " + std::to_string(kMaxNesting) + " deep");
      if (size.clips > kMaxClipsPerInstance)
        fail(
            s.file, s.name,
            "one instance would make more than " + std::to_string(kMaxClipsPerInstance) + " clips");
      measured.emplace(s.name, size);
      open.erase(s.name);
      stack.pop_back();
    }
  }
}

AssetLibrary AssetLibrary::loadText(const std::string& text, const std::string& fileName) {
  AssetLibrary lib;
  lib.addText(text, fileName);
  lib.validate();
  return lib;
}

AssetLibrary AssetLibrary::loadDirectory(const std::string& dir) {
  return loadDirectories({dir});
}

AssetLibrary AssetLibrary::loadDirectories(const std::vector<std::string>& dirs) {
  std::vector<AssetFile> files;
  for (const std::string& dir : dirs) {
    auto more = readAssetFiles(dir);
    // Moves the file texts instead of copying them. Files stay in the order of `dirs`, and all are
    // read before the first is parsed.
    files.insert(files.end(), std::make_move_iterator(more.begin()),
                 std::make_move_iterator(more.end()));
  }
  return loadFiles(files);
}

AssetLibrary AssetLibrary::loadFiles(const std::vector<AssetFile>& files) {
  AssetLibrary lib;
  for (const AssetFile& f : files) lib.addText(f.text, f.path);
  // Validated once after the last file, so a symbol may use others that a later file defines.
  lib.validate();
  return lib;
}

void forEachAssetFile(const std::string& dir, const std::function<void(AssetFile&)>& fn) {
  // One AssetFile serves all files in turn, and the callback may move its contents out, as
  // readAssetFiles() does. A callback that wants to keep the data must copy or move it, since the
  // next file overwrites it.
  AssetFile f;
  std::string why;
  for (std::string& path : jsonFilesBelow(dir)) {
    if (!readWholeFileInto(path, kAnySize, f.text, why)) throw AssetError(path + ": " + why);
    // Moved only after the read, because the error message above still needs the path.
    f.path = std::move(path);
    fn(f);
  }
}

std::vector<AssetFile> readAssetFiles(const std::string& dir) {
  std::vector<AssetFile> files;
  forEachAssetFile(dir, [&](AssetFile& f) { files.push_back(std::move(f)); });
  return files;
}

const Symbol* AssetLibrary::symbol(const std::string& name) const {
  // With a pack the symbol is fetched by name, so symbols_ need not hold it yet. Either source is
  // reached through this one call, which is why require() goes through it too.
  if (pack_) return fromPack(name);
  auto it = symbols_.find(name);
  return it == symbols_.end() ? nullptr : &it->second;
}

// With a pack, this reads all the bodies before handing out the map. For a single symbol, symbol()
// avoids that.
const std::map<std::string, Symbol>& AssetLibrary::symbols() const {
  if (pack_) readEveryBody();
  return symbols_;
}

// For names that have to exist: an unknown one throws, where symbol() returns null for a plain
// library. The error names no file, as the name comes from the caller.
const Symbol& AssetLibrary::require(const std::string& name) const {
  const Symbol* s = symbol(name);
  if (!s) throw AssetError("asset library: unknown symbol '" + name + "'");
  return *s;
}

bool AssetLibrary::hasSound(const std::string& name) const {
  return std::find(sounds_.begin(), sounds_.end(), name) != sounds_.end();
}

}  // namespace platform
