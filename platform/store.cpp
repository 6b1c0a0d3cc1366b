// The local stores: the record format, one store's file and the data folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "platform/files.h"
#include "platform/services.h"

namespace platform {

namespace fs = std::filesystem;
using ordered_json = nlohmann::ordered_json;

// ---------------------------------------------------------------- store record format
//
// A record is one JSON object whose members are the fields in insertion order.
// A value is an integer (signed 64-bit), a string or a list of values.

namespace {

// Turns store fields into one JSON object and back, and moves that text to and from a file.
// Constructing a Store loads its file; after that set() and erase() change memory only, and
// flush() carries the fields to the device through a temp file and a rename. A file that load()
// cannot use goes to quarantine(), which tries to rename it and leaves the store empty.
// StoreDirectory keeps one Store per name, so callers that open the same name share its fields.
ordered_json toJson(const StoreValue& v) {
  if (v.isInt()) return v.asInt();
  if (v.isString()) return v.asString();
  ordered_json list = ordered_json::array();
  for (const auto& item : v.asList()) list.push_back(toJson(item));
  return list;
}

// A value's place in a record as a fault names it ("Score", "GAME_Arr[2]"),
// cut when long: a key may be long and a list nested deep.
std::runtime_error faultAt(const std::string& where, const char* what) {
  constexpr std::size_t kShown = 120;
  return std::runtime_error(shownText(where, kShown) + ": " + what);
}

// Throws std::runtime_error for a value of a kind a record cannot hold.
StoreValue fromJson(const ordered_json& j, const std::string& where, int depth) {
  // Bounds the recursion. A field's own value has depth 0, so an integer inside 64 nested lists is
  // read and one inside 65 is refused.
  if (depth > 64) throw faultAt(where, "lists nested too deeply");
  if (j.is_number_integer()) {
    // The parser holds non-negative integers as unsigned, so 9223372036854775808 would turn
    // negative in the signed conversion below if it were not refused here.
    if (j.is_number_unsigned() &&
        j.get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      throw faultAt(where, "integer out of range");
    return StoreValue(j.get<std::int64_t>());
  }
  if (j.is_string()) return StoreValue(j.get<std::string>());
  if (j.is_array()) {
    StoreValue::List list;
    list.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i)
      list.push_back(fromJson(j[i], where + "[" + std::to_string(i) + "]", depth + 1));
    return StoreValue(std::move(list));
  }
  throw faultAt(where, "not an integer, a string or a list");
}

std::string serialise(const std::vector<std::pair<std::string, StoreValue>>& fields) {
  // The ordered JSON type keeps members as they were added; the plain one would sort them by key
  // and lose the field order.
  ordered_json record = ordered_json::object();
  for (const auto& [key, value] : fields) record[key] = toJson(value);
  return record.dump();
}

// Shared by all stores: whichever store flushes next uses it up.
WriteStep gFailAfter = WriteStep::None;

fs::path folderOf(const fs::path& file) {
  // A bare file name has an empty parent path, which open() would refuse.
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// Whether a directory entry of that name exists, a dangling link included.
// False with `ec` set when that cannot be told.
bool nameInUse(const fs::path& p, std::error_code& ec) {
  const fs::file_status st = fs::symlink_status(p, ec);
  if (st.type() == fs::file_type::not_found) {
    // Callers test ec as well, so a missing file must not look like a failed check.
    ec.clear();
    return false;
  }
  return !ec;
}

// The temporary name a record is written under before it replaces the file.
constexpr const char* kTempSuffix = ".tmp";

fs::path tempPathOf(const fs::path& file) {
  fs::path t = file;
  t += kTempSuffix;
  return t;
}

}  // namespace

bool Store::parseRecord(const std::string& text,
                        std::vector<std::pair<std::string, StoreValue>>& out, std::string& why) {
  out.clear();
  ordered_json j;
  try {
    j = ordered_json::parse(text);
  } catch (const std::exception& e) {
    why = text.empty() ? "empty file" : std::string("not valid JSON: ") + e.what();
    return false;
  }
  if (!j.is_object()) {
    why = "not a JSON object";
    return false;
  }
  try {
    for (const auto& [key, value] : j.items()) out.emplace_back(key, fromJson(value, key, 0));
  } catch (const std::exception& e) {
    // Fields are added as they are read, so a fault in the third would leave two behind.
    out.clear();
    why = e.what();
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- store

Store::Store(std::string name, std::filesystem::path file, Trace& trace)
    : name_(std::move(name)), file_(std::move(file)), trace_(trace) {
  load();
}

void Store::failNextFlushAfter(WriteStep step) {
  gFailAfter = step;
}

void Store::load() {
  fields_.clear();
  std::error_code ec;
  if (!nameInUse(file_, ec) && !ec) return;  // no file yet; one that cannot be told is read
  std::string why;
  if (const auto text = readWholeFile(file_, kMaxFileBytes, why, Links::Refuse)) {
    if (parseRecord(*text, fields_, why)) return;
  }
  quarantine(why);
}

bool Store::has(const std::string& key) const {
  return get(key) != nullptr;
}

// The pointer leads into fields_: adding or removing a field can invalidate it, so it must not be
// kept across such calls.
const StoreValue* Store::get(const std::string& key) const {
  for (const auto& [k, v] : fields_)
    if (k == key) return &v;
  return nullptr;
}

void Store::set(const std::string& key, StoreValue value) {
  for (auto& [k, v] : fields_) {
    if (k == key) {
      v = std::move(value);
      return;
    }
  }
  fields_.emplace_back(key, std::move(value));
}

bool Store::erase(const std::string& key) {
  return std::erase_if(fields_, [&](const auto& field) { return field.first == key; }) > 0;
}

bool Store::clear() {
  fields_.clear();
  std::error_code ec;
  fs::remove(tempPathOf(file_), ec);
  const bool removed = fs::remove(file_, ec);
  if (ec) {
    trace_.line("store " + name_ + ": cannot remove " + file_.string() + ": " + ec.message());
    return false;
  }
  if (removed && !syncFolder(folderOf(file_))) {
    trace_.line("store " + name_ + ": cannot sync " + folderOf(file_).string());
    return false;
  }
  return true;
}

bool Store::flush() {
  const WriteStep failAfter = gFailAfter;
  gFailAfter = WriteStep::None;
  auto fail = [&](const std::string& what) {
    trace_.line("store " + name_ + ": flush failed: " + what);
    return false;
  };

  if (fields_.empty()) return clear();  // an empty store has no device copy
  const fs::path dir = file_.parent_path();
  std::error_code ec;
  if (!dir.empty()) fs::create_directories(dir, ec);
  if (ec) return fail("cannot create " + dir.string() + ": " + ec.message());

  const std::string bytes = serialise(fields_);
  // A file the next run would refuse to read is not written.
  if (bytes.size() > kMaxFileBytes)
    return fail("the record takes " + std::to_string(bytes.size()) + " bytes, more than " +
                std::to_string(kMaxFileBytes));
  const WriteReport report = writeFileSafely(file_, kTempSuffix, bytes, failAfter);
  for (const auto& note : report.notes) trace_.line("store " + name_ + ": " + note);
  if (report.written) return true;
  if (report.stopped) {
    trace_.line("store " + name_ + ": flush " + report.failure);
    return false;
  }
  return fail(report.failure);
}

void Store::quarantine(const std::string& why) {
  fields_.clear();
  std::error_code ec;
  if (!nameInUse(file_, ec) && !ec) {
    trace_.line("store " + name_ + ": record dropped (" + why + ")");
    return;
  }
  const std::string damaged =
      "store " + name_ + ": " + file_.string() + " is damaged (" + why + ")";
  std::string failure;
  if (const auto aside = keepAside(file_, failure))
    trace_.line(damaged + ", kept as " + *aside);
  else
    trace_.line(damaged + " and cannot be kept aside: " + failure);
}

// ---------------------------------------------------------------- store directory

StoreDirectory::StoreDirectory(std::filesystem::path dir, Trace& trace)
    : dir_(std::move(dir)), trace_(trace) {}

bool StoreDirectory::validName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.size() > 200) return false;
  // The cast matters where char is signed: bytes of non-ASCII letters would be negative there and
  // count as control characters.
  for (const char c : name)
    if (c == '/' || c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

// The first open of a name reads its file. The map holds pointers, so a returned reference stays
// valid while more stores are opened, as long as this directory object lives.
Store& StoreDirectory::open(const std::string& name) {
  if (!validName(name)) throw std::invalid_argument("unusable store name \"" + name + "\"");
  auto it = open_.find(name);
  if (it == open_.end())
    it = open_.emplace(name, std::make_unique<Store>(name, dir_ / (name + ".json"), trace_)).first;
  return *it->second;
}

std::optional<std::string> StoreDirectory::prepare() const {
  std::error_code ec;
  const fs::file_status st = fs::status(dir_, ec);
  if (st.type() == fs::file_type::not_found) {
    fs::create_directories(dir_, ec);
    if (ec) return "cannot be made: " + ec.message();
  } else if (ec) {
    return "cannot be used: " + ec.message();
  } else if (!fs::is_directory(st)) {
    return "not a folder";
  }
  if (::access(dir_.c_str(), W_OK | X_OK) != 0)
    return std::string("cannot be written to: ") + std::strerror(errno);
  // The names the game writes in it, the longest with a kept-aside copy's
  // number ("terminal-keys.json.new.bad-<n>"), must make paths the system takes.
  constexpr std::size_t kLongestName = 40;
  const std::size_t longest = dir_.string().size() + 1 + kLongestName;
  if (longest > longestPath())
    return "has too long a path: its files' paths would take up to " + std::to_string(longest) +
           " bytes, more than the system's " + std::to_string(longestPath());
  return std::nullopt;
}

std::filesystem::path StoreDirectory::defaultDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative or empty value is passed over in favour of HOME; without either, the folder lies
  // under the working directory.
  if (xdg && *xdg == '/') return fs::path(xdg) / "tobrin-lodge";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / "tobrin-lodge";
  return fs::path(".") / "tobrin-lodge-data";
}

}  // namespace platform
