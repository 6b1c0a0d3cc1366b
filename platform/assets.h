// The asset library: symbols, sounds, the stage size and the frame rate,
// loaded from a folder of JSON files (format in assets/FORMAT.md).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/clip.h"

namespace platform {

// An optional value that most holders leave out, kept apart (behind a
// pointer) so that an empty one takes the room of a pointer, not of the
// value: read and written as a std::optional is; copies copy the value, and
// two compare equal when both are empty or their values are.
template <typename T>
class Rare {
 public:
  Rare() = default;
  Rare(std::nullopt_t) {}
  Rare(const T& v) : p_(std::make_unique<T>(v)) {}
  Rare(T&& v) : p_(std::make_unique<T>(std::move(v))) {}
  Rare(const Rare& o) : p_(o.p_ ? std::make_unique<T>(*o.p_) : nullptr) {}
  Rare(Rare&&) noexcept = default;
  Rare& operator=(const Rare& o) {
    if (this != &o) p_ = o.p_ ? std::make_unique<T>(*o.p_) : nullptr;
    return *this;
  }
  Rare& operator=(Rare&&) noexcept = default;
  Rare& operator=(std::nullopt_t) {
    p_.reset();
    return *this;
  }
  Rare& operator=(const T& v) { return *this = Rare(v); }
  Rare& operator=(T&& v) { return *this = Rare(std::move(v)); }

  bool has_value() const { return p_ != nullptr; }
  explicit operator bool() const { return has_value(); }
  T& operator*() { return *p_; }
  const T& operator*() const { return *p_; }
  T* operator->() { return p_.get(); }
  const T* operator->() const { return p_.get(); }
  const T& value() const {
    if (!p_) throw std::bad_optional_access();
    return *p_;
  }
  template <typename U>
  T value_or(U&& other) const {
    return p_ ? *p_ : static_cast<T>(std::forward<U>(other));
  }
  template <typename... Args>
  T& emplace(Args&&... args) {
    p_ = std::make_unique<T>(std::forward<Args>(args)...);
    return *p_;
  }
  void reset() { p_.reset(); }

  friend bool operator==(const Rare& a, const Rare& b) {
    return a.p_ ? b.p_ && *a.p_ == *b.p_ : !b.p_;
  }
  friend bool operator==(const Rare& a, std::nullopt_t) { return !a.p_; }
  template <typename U>
  requires(!std::is_same_v<std::remove_cvref_t<U>, Rare> &&
           !std::is_same_v<std::remove_cvref_t<U>, std::nullopt_t>) friend bool
  operator==(const Rare& a, const U& v) {
    return a.p_ && *a.p_ == v;
  }

 private:
  std::unique_ptr<T> p_;
};

struct Placement {
  std::string name;    // instance name
  std::string symbol;  // symbol name
  int from = 1;        // first frame of the span in the parent
  int to = 1;          // last frame of the span
  Point position;
  bool visible = true;
  // This instance's own caption, in place of its symbol's (one close-up's
  // "look closer" area: "the lock of the seed box"); "" for the symbol's.
  std::string caption;
  friend bool operator==(const Placement&, const Placement&) = default;
};

// A note's look once its close-up's step is done (a box opened, a letter
// unfolded), which its inventory slot then shows: its words, and its picture
// where that changes too.
struct OpenedLook {
  std::string caption;           // "an open tin box"
  std::string icon;              // "" keeps the symbol's
  std::optional<unsigned> tint;  // none keeps the symbol's
  friend bool operator==(const OpenedLook&, const OpenedLook&) = default;
};

// How a scene or a close-up is drawn as a room: a wall over a floor with a
// skirting board in `trim` between them, lit by a window or a lamp; a
// close-up shows a background of its own (a table top, a drawer's inside).
struct Room {
  Rect box;                      // where it lies, local coordinates (the symbol's box by default)
  unsigned wall = 0;             // 0xRRGGBB
  unsigned floor = 0;            // 0xRRGGBB
  unsigned trim = 0;             // 0xRRGGBB
  std::string pattern;           // one of kRoomPatterns
  std::string light;             // one of kRoomLights
  std::optional<double> floorY;  // local y where the floor starts; none: no floor
  // A close-up's: whether the picture of the thing it looks at draws the
  // close-up's parts (its buttons, keys, tiles) itself; false where it draws
  // none (a clock face the two buttons are set in), so it stays under them.
  bool partsDrawn = true;
  friend bool operator==(const Room&, const Room&) = default;
};

// The vocabularies of Room::pattern and Room::light.
extern const std::vector<std::string> kRoomPatterns;
extern const std::vector<std::string> kRoomLights;

// Every field of a symbol (and of its placements and room) is also carried
// by the library's binary form (platform/library_pack.cpp): a field added
// here is added there too, with kPackVersion raised.
struct Symbol {
  std::string name;
  std::string file;  // the file that defines it, for error messages
  int frames = 1;
  std::vector<std::pair<std::string, int>> labels;  // in frame order
  std::optional<Rect> box;                          // its own picture, local coordinates
  Rare<std::string> text;                           // set for text fields
  std::vector<Placement> children;                  // in depth order, back to front
  // What the player sees of it, in plain words; per-label captions override it
  // while the clip's current label is theirs.
  std::string caption;
  std::vector<std::pair<std::string, std::string>> labelCaptions;  // label -> text
  std::string kind;  // one of kSymbolKinds, or "" when not given
  // The name of its picture in the icon set; per-label icons override it
  // like captions (a shut and an open door).
  std::string icon;
  std::vector<std::pair<std::string, std::string>> labelIcons;  // label -> icon name
  Rare<Room> room;  // drawn as a room in place of its own picture
  // Where a thing is in its room and how large it is drawn: `place` one of
  // kPlaces (it stands on the floor, hangs on the wall, lies on a surface),
  // `size` one of kSizes (furniture, a fixture, an item); "" when not given.
  std::string place;
  std::string size;
  // The colour its icon is painted in when the icon is of one colour (the
  // green strongbox green; 0xRRGGBB); per-label tints override it like icons.
  std::optional<unsigned> tint;
  std::vector<std::pair<std::string, unsigned>> labelTints;  // label -> 0xRRGGBB
  // The lock shown on its picture while a label is current (a padlock in the
  // colour of its key, a number lock, an open padlock); none on other labels.
  std::vector<LockSign> labelLocks;
  // Drawn as a ghost outline: the missing part that belongs here.
  bool ghost = false;
  // A level clip's words for what the player is told, wherever they are, as
  // a flag of the level comes to be set (a change out of sight, an exit door
  // opening): flag (1 and up, each once) -> words.
  std::vector<std::pair<int, std::string>> said;
  // A note's look once read (see OpenedLook); a symbol of kind "note" only.
  Rare<OpenedLook> opened;
  // The clip area, local coordinates: nothing of the children outside it is
  // seen or hit (the symbol's own picture is not cut).
  std::optional<Rect> clipArea;
  friend bool operator==(const Symbol&, const Symbol&) = default;
};

// The vocabularies of Symbol::kind, Symbol::place and Symbol::size.
extern const std::vector<std::string> kSymbolKinds;
extern const std::vector<std::string> kPlaces;
extern const std::vector<std::string> kSizes;

struct StageInfo {
  int width = 1280;
  int height = 720;
  int fps = 24;
  friend bool operator==(const StageInfo&, const StageInfo&) = default;
};

// What the loader accepts at most, so that no library can exhaust the stack
// or the memory: symbols nested (by name or inline) this deep in one
// instance, clips made by one instance (all its children on every frame, at
// every depth, counted), and frames a second.
inline constexpr int kMaxNesting = 64;
inline constexpr std::int64_t kMaxClipsPerInstance = 100000;
inline constexpr int kMaxFps = 240;

// Thrown for a library that cannot be used; what() names the file and symbol.
class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One asset file as read: its path and its bytes.
struct AssetFile {
  std::string path;
  std::string text;
};

// The *.json files below `dir` (recursively, sorted by path; links to files
// read through, links to folders not followed), read whole; each path is
// `dir`, a "/" unless `dir` ends in one, and the file's path below it.
// Throws AssetError naming the folder or the file that cannot be read.
std::vector<AssetFile> readAssetFiles(const std::string& dir);
// The same files read one at a time into one AssetFile passed to `fn`: what
// `fn` leaves in it (it may move the text out) is reused for the next file.
void forEachAssetFile(const std::string& dir, const std::function<void(AssetFile&)>& fn);

class AssetLibrary {
 public:
  // Loads every *.json file below `dir` (recursively, sorted by path) and validates the whole
  // library. Throws AssetError naming the file and the symbol.
  static AssetLibrary loadDirectory(const std::string& dir);
  // Loads every *.json file below each folder (recursively, sorted by path)
  // into one library and validates it.
  static AssetLibrary loadDirectories(const std::vector<std::string>& dirs);
  // Loads files already read, in their order, and validates.
  static AssetLibrary loadFiles(const std::vector<AssetFile>& files);
  // Loads one JSON text as if it were the file `fileName`, then validates.
  static AssetLibrary loadText(const std::string& text, const std::string& fileName = "<text>");
  // Adds another file's symbols to this library (before validation).
  void addText(const std::string& text, const std::string& fileName);
  void validate() const;

  const Symbol* symbol(const std::string& name) const;   // null when unknown
  const Symbol& require(const std::string& name) const;  // throws AssetError
  bool hasSound(const std::string& name) const;
  const StageInfo& stage() const { return stage_; }
  const std::string& document() const { return document_; }  // the main timeline's symbol
  // Every symbol (a library opened from its pack has each body read first).
  const std::map<std::string, Symbol>& symbols() const;
  // The same library, field for field (the files it came from included).
  friend bool operator==(const AssetLibrary&, const AssetLibrary&) = default;

 private:
  friend struct LibraryPack;  // the binary form, platform/library_pack.h
  // (mutable: a library opened from its pack reads each body in place the
  // first time it gives the symbol out)
  mutable std::map<std::string, Symbol> symbols_;
  // Of a library opened from its pack (LibraryPack::open()): the pack, and
  // the symbols whose bodies are yet to be read, by their place among the
  // pack's names; neither once every body is read, nor in any other
  // library. Such a library's symbols_ holds only the symbols given out (and
  // the document's).
  struct Unread;
  std::shared_ptr<const Unread> pack_;
  mutable std::vector<bool> unread_;
  // The pack's symbol of that name, made in symbols_ and its body read
  // unless it is read (null when the pack has no such name); the same of
  // the symbol `name` at `place` among the pack's names; every one
  // (PackError when a body breaks a rule). In platform/library_pack.cpp.
  const Symbol* fromPack(const std::string& name) const;
  Symbol& bodyAt(std::uint32_t place, const std::string& name) const;
  void readEveryBody() const;
  std::vector<std::string> sounds_;
  StageInfo stage_;
  std::string document_;
  // validate(): labels, spans and (with `named`) that the symbols children
  // name are defined
  void checkSymbols(bool named = true) const;
  // The document names a symbol of the library (checkSymbols() holds it too).
  void checkDocument() const;
  void measureInstances() const;  // validate(): no cycle, nesting and clip bounds
  std::string stageFile_;
  std::string documentFile_;
};

}  // namespace platform
