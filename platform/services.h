// Platform services beside the display runtime: debug trace, sound, local
// store, network information, browser and the advertising extension stand-in.
// All of them are single-threaded and used from the runtime's thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/files.h"
#include "platform/listener.h"

namespace platform {

class Runtime;

// ---------------------------------------------------------------- trace
// `text` as valid UTF-8: each byte that does not belong to a well-formed
// sequence (a stray byte, an overlong form, a surrogate, a code point past
// U+10FFFF, a cut sequence) becomes the four characters "\xNN"; valid text
// comes back unchanged.
std::string validUtf8(std::string_view text);

// `text` as a line of output shows it: valid UTF-8 as validUtf8() makes it,
// each control character (NUL to 0x1f, and 0x7f) spelled "\xNN" as well, and
// cut after `maxBytes` of its bytes with the mark "... (<n> bytes)", n its
// whole length.
std::string shownText(std::string_view text, std::size_t maxBytes);

// One sink for debug lines. Tests read it; the driver prints it. Lines quote
// text from outside (paths, parser messages, file contents), so every line is
// made valid UTF-8 as it comes in.
class Trace {
 public:
  void line(std::string_view text) { lines_.push_back(validUtf8(text)); }
  const std::vector<std::string>& lines() const { return lines_; }
  // Lines added since the last call (for the driver's dumps).
  std::vector<std::string> takeNew();

 private:
  std::vector<std::string> lines_;
  std::size_t taken_ = 0;
};

// ---------------------------------------------------------------- sound
struct SoundEvent {
  std::int64_t t = 0;  // virtual ms
  std::string name;    // empty for a stop of all sounds
  int loops = 0;
};

// Headless sound: records every play and stop-all. A channel is a new instance
// per play; every channel stops with stopAll().
class Sound {
 public:
  explicit Sound(Runtime& rt) : rt_(rt) {}
  // Plays the library sound `name` from its start, repeated `loops` times
  // (0 = once). Unknown names go to the trace and play nothing.
  void play(const std::string& name, int loops = 0);
  void stopAll();
  const std::vector<SoundEvent>& log() const { return log_; }
  // Names of the channels playing now. Library sounds carry no length here, so
  // a sound played once counts as over at once; a looping one (loops > 0)
  // plays until the next stopAll().
  std::vector<std::string> playing() const;
  bool isPlaying(const std::string& name) const;
  std::vector<std::string> takeNewStarts();  // names started since the last call

 private:
  Runtime& rt_;
  std::vector<SoundEvent> log_;
  std::size_t lastStop_ = 0;  // index in log_ after the last stopAll
  std::size_t taken_ = 0;
};

// ---------------------------------------------------------------- store
// A value of a store field: integers, strings and nested lists of them.
struct StoreValue {
  using List = std::vector<StoreValue>;
  std::variant<std::int64_t, std::string, List> v;

  StoreValue() : v(std::int64_t{0}) {}
  StoreValue(int i) : v(std::int64_t{i}) {}
  StoreValue(std::int64_t i) : v(i) {}
  StoreValue(const char* s) : v(std::string(s)) {}
  StoreValue(std::string s) : v(std::move(s)) {}
  StoreValue(List l) : v(std::move(l)) {}

  bool isInt() const { return std::holds_alternative<std::int64_t>(v); }
  bool isString() const { return std::holds_alternative<std::string>(v); }
  bool isList() const { return std::holds_alternative<List>(v); }
  std::int64_t asInt() const { return std::get<std::int64_t>(v); }
  const std::string& asString() const { return std::get<std::string>(v); }
  const List& asList() const { return std::get<List>(v); }
  friend bool operator==(const StoreValue&, const StoreValue&) = default;
};

// A named local key-value store kept in one file of the data directory. Fields
// keep their insertion order. flush() writes a temp file, syncs it, renames it
// over the old file and syncs the folder, so the file on disk always holds the
// old record or the new one. A store holds one small record: a file larger
// than kMaxFileBytes is refused unread, and flush() writes none. A file that
// cannot be read or parsed (or is too large, or is a folder) opens as an
// empty store; it is kept aside as "<file>.bad-<n>" with one trace line, the
// newest kKeptAside copies of a store kept (see keepAside()). A link, a folder
// or a special file at the file's name is never followed or opened: it is
// kept aside too, when the store loads and when it writes (writeFileSafely()).
class Store {
 public:
  // The largest store file read or written. The widest progress record of the
  // four levels takes under 1 KB (752 bytes, level 4's).
  static constexpr std::size_t kMaxFileBytes = 16 * 1024;

  Store(std::string name, std::filesystem::path file, Trace& trace);
  const std::string& name() const { return name_; }
  // The store's own measure of its data, the number of fields it holds: 0
  // when empty, >0 after any write.
  std::size_t size() const { return fields_.size(); }
  bool has(const std::string& key) const;
  const StoreValue* get(const std::string& key) const;  // null when absent
  void set(const std::string& key, StoreValue value);
  // Removes the field `key`; returns whether there was one.
  bool erase(const std::string& key);
  const std::vector<std::pair<std::string, StoreValue>>& fields() const { return fields_; }
  // Removes every field and the device copy. Returns false when the copy
  // could not be removed (traced); the fields are gone all the same.
  bool clear();
  // Writes the store to the device now (for an empty store: removes the
  // copy). Returns false on failure (also traced).
  bool flush();
  // Keeps the current file aside (as for a damaged file) and empties the store.
  void quarantine(const std::string& why);
  const std::filesystem::path& file() const { return file_; }

  // Test hook: make the next flush stop right after `step`, as a crash would
  // (the temp file stays as it is then; flush() returns false).
  static void failNextFlushAfter(WriteStep step);

  using Fields = std::vector<std::pair<std::string, StoreValue>>;
  // Parses the text of a store file into `out`. On failure returns false with
  // the reason in `why` and leaves `out` empty.
  static bool parseRecord(const std::string& text, Fields& out, std::string& why);

 private:
  void load();
  std::string name_;
  std::filesystem::path file_;
  Trace& trace_;
  std::vector<std::pair<std::string, StoreValue>> fields_;
};

// Opens stores by name in one data directory. Opening the same name again in
// one run gives the same store object.
class StoreDirectory {
 public:
  StoreDirectory(std::filesystem::path dir, Trace& trace);
  // Throws std::invalid_argument for a name that is not a plain file name
  // (empty, "." or "..", a path separator or a control character).
  Store& open(const std::string& name);
  static bool validName(const std::string& name);
  const std::filesystem::path& dir() const { return dir_; }
  // Makes the data directory when it is missing. Returns why the stores
  // cannot be saved there (it cannot be made, is no folder or cannot be
  // written to), or nothing when it is ready.
  std::optional<std::string> prepare() const;
  // The default data directory: $XDG_DATA_HOME/tobrin-lodge or ~/.local/share/tobrin-lodge.
  static std::filesystem::path defaultDir();

 private:
  std::filesystem::path dir_;
  Trace& trace_;
  std::map<std::string, std::unique_ptr<Store>> open_;
};

// ---------------------------------------------------------------- network
struct NetInterface {
  std::string name;
  bool active = false;
};

// Network information: whether the platform offers it, the interface list and
// a change event. The scripted provider is set by tests and the driver; the
// Linux provider reads /sys/class/net.
class Network {
 public:
  virtual ~Network() = default;
  virtual bool supported() const = 0;
  virtual std::vector<NetInterface> interfaces() const = 0;

  using ChangeListener = Listener<int>;
  void addChangeListener(ChangeListener l);
  void removeChangeListener(const ListenerId& id);
  int listenerCount() const;
  void notifyChange();  // runs the live change listeners (snapshot)

 private:
  std::vector<ChangeListener> listeners_;
};

class ScriptedNetwork : public Network {
 public:
  bool supported() const override { return supported_; }
  std::vector<NetInterface> interfaces() const override { return list_; }
  void setSupported(bool s) { supported_ = s; }
  void setInterfaces(std::vector<NetInterface> list) { list_ = std::move(list); }
  void setUp(bool up);  // one active interface, or every interface inactive

 private:
  bool supported_ = true;
  std::vector<NetInterface> list_{{"wlan0", true}};
};

class LinuxNetwork : public Network {
 public:
  bool supported() const override { return true; }
  std::vector<NetInterface> interfaces() const override;  // loopback left out
};

// ---------------------------------------------------------------- browser
// Whether `url` is an address the browser opens: it begins with "http:" or
// "https:" (the scheme in any case) and holds no control character (bytes
// below 0x20, and 0x7f).
bool isWebLink(std::string_view url);

// Opens an address in the system browser in a new window ("_blank"). Every
// address is recorded; when an opener program is set, it is run with the
// address as its one argument (never through a shell). Only web links
// (isWebLink) reach the opener: as they begin with their scheme, none can be
// taken for an option (openers such as xdg-open know no "--"). An address
// refused (opener or not) and an opener that cannot be started each write a
// trace line. An opener reports by how it ends: status 0 says the address is
// open; each address handed to an opener has an Opening that says so once
// known (checkOpeners asks the openers still running).
class Browser {
 public:
  struct Opening {
    std::string url;
    enum class State { Running, Opened, Failed } state = State::Running;
    std::string why;  // Failed: why ("xdg-open ended with status 3")
    std::size_t index = 0;  // its address's place in opened()
    int pid = -1;
  };
  explicit Browser(Trace& trace) : trace_(trace) {}
  void setOpener(std::string program) { opener_ = std::move(program); }
  bool hasOpener() const { return !opener_.empty(); }
  void open(const std::string& url, const std::string& window = "_blank");
  // One for each open() while an opener is set, in order.
  const std::vector<Opening>& openings() const { return openings_; }
  void checkOpeners();
  const std::vector<std::string>& opened() const { return opened_; }
  // The window target of each address in opened(), in the same order.
  const std::vector<std::string>& windows() const { return windows_; }
  std::vector<std::string> takeNew();

 private:
  Trace& trace_;
  std::string opener_;
  std::vector<std::string> opened_;
  std::vector<std::string> windows_;
  std::vector<Opening> openings_;
  std::size_t taken_ = 0;
};

}  // namespace platform
