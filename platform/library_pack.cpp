// The asset library's binary form (layout in platform/library_pack.h).
//
// The symbols' names come first, in the library's order, so that each goes
// into the library's map at its end and is then read in place, each with
// where its body lies in the payload and the nesting depth and clips its
// instance makes. Then the bodies, children first: each names its symbol and
// its children's symbols by their places among the names, a child's body
// always before: a pack read back can name no unknown symbol and hold no
// symbol that contains itself. A body is read on its own (open()), its
// nesting and clips worked out from its children's as the names give them;
// read whole, every body is checked to lie where and measure what its name
// says. Everything else a pack holds is put through the loader's own checks
// of a whole library.
#include "platform/library_pack.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <tuple>

#include "platform/files.h"

#ifndef __EMSCRIPTEN__
#include <future>
#include <system_error>
#endif

namespace platform {

namespace {

constexpr char kMagic[6] = {'T', 'L', 'P', 'A', 'C', 'K'};
// The fewest bytes a symbol takes: its name (4), its body's place and
// measures (16) and a body of empty fields (67), so that a count of symbols
// asks for no more than the bytes hold.
constexpr std::size_t kLeastSymbolBytes = 87;

// A 64-bit hash of bytes: 32 at a time while they last, two lanes each
// multiplying 16 bytes into their value at once, then eight at a time; fast,
// and not meant to withstand anyone forging a collision (it tells changed or
// damaged bytes).
class Hash {
 public:
  void add(std::string_view bytes) {
    std::size_t i = 0;
    if (bytes.size() >= 32) {
      std::uint64_t a = h_, b = h_ ^ 0x243f6a8885a308d3ULL;
      for (; i + 32 <= bytes.size(); i += 32) {
        a = folded(word(bytes, i) ^ 0xa0761d6478bd642fULL, word(bytes, i + 8) ^ a);
        b = folded(word(bytes, i + 16) ^ 0xe7037ed1a0b428dbULL, word(bytes, i + 24) ^ b);
      }
      h_ = a;
      mix(b);
    }
    for (; i + 8 <= bytes.size(); i += 8) mix(word(bytes, i));
    std::uint64_t tail = 0;
    for (std::size_t k = 0; i < bytes.size(); ++i, ++k)
      tail |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * k);
    mix(tail ^ (std::uint64_t{bytes.size()} << 56));
  }
  std::uint64_t value() const {
    std::uint64_t h = h_;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
  }

 private:
  static std::uint64_t word(std::string_view bytes, std::size_t at) {
    std::uint64_t w;
    std::memcpy(&w, bytes.data() + at, 8);
    return w;
  }
  // The 128-bit product of x and y, its halves xor-ed together.
  static std::uint64_t folded(std::uint64_t x, std::uint64_t y) {
    __extension__ using Wide = unsigned __int128;
    const Wide p = static_cast<Wide>(x) * y;
    return static_cast<std::uint64_t>(p) ^ static_cast<std::uint64_t>(p >> 64);
  }
  void mix(std::uint64_t w) {
    h_ ^= w * 0x9e3779b97f4a7c15ULL;
    h_ = ((h_ << 31) | (h_ >> 33)) * 0xbf58476d1ce4e5b9ULL;
  }
  std::uint64_t h_ = 0x6a09e667f3bcc908ULL;
};

std::uint64_t hashOf(std::string_view bytes) {
  Hash h;
  h.add(bytes);
  return h.value();
}

[[noreturn]] void damaged(const std::string& what) {
  throw PackError("damaged: " + what);
}

class Writer {
 public:
  std::string bytes;
  void u8(unsigned v) { bytes.push_back(static_cast<char>(v & 0xff)); }
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) u8(v >> (8 * i));
  }
  void u64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) u8(static_cast<unsigned>(v >> (8 * i)));
  }
  void i32(int v) { u32(static_cast<std::uint32_t>(v)); }
  void f64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    u64(bits);
  }
  void str(const std::string& s) {
    u32(static_cast<std::uint32_t>(s.size()));
    bytes += s;
  }
  void rect(const Rect& r) { f64(r.x), f64(r.y), f64(r.w), f64(r.h); }
  void optRect(const std::optional<Rect>& r) {
    u8(r ? 1 : 0);
    if (r) rect(*r);
  }
  void pairs(const std::vector<std::pair<std::string, std::string>>& ps) {
    u32(static_cast<std::uint32_t>(ps.size()));
    for (const auto& [a, b] : ps) str(a), str(b);
  }
};

// Every read is checked against the bytes left; a count can ask for no more
// entries than there are bytes.
class Reader {
 public:
  explicit Reader(std::string_view b) : b_(b) {}
  bool done() const { return at_ == b_.size(); }
  std::size_t at() const { return at_; }
  unsigned u8() {
    need(1);
    return static_cast<unsigned char>(b_[at_++]);
  }
  std::uint32_t u32() {
    need(4);
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
      v |= std::uint32_t{static_cast<unsigned char>(b_[at_ + i])} << (8 * i);
    at_ += 4;
    return v;
  }
  std::uint64_t u64() {
    const std::uint64_t lo = u32();
    return lo | (std::uint64_t{u32()} << 32);
  }
  int i32() { return static_cast<int>(u32()); }
  double f64() {
    const std::uint64_t bits = u64();
    double v;
    std::memcpy(&v, &bits, 8);
    if (!std::isfinite(v)) damaged("a number that is not finite");
    return v;
  }
  bool flag() {
    const unsigned v = u8();
    if (v > 1) damaged("a flag of " + std::to_string(v));
    return v == 1;
  }
  std::size_t count(std::size_t leastBytesEach) {
    const std::uint32_t n = u32();
    if (leastBytesEach > 0 && n > (b_.size() - at_) / leastBytesEach)
      damaged("a count of " + std::to_string(n) + " past the end");
    return n;
  }
  std::string_view view() {
    const std::size_t n = count(1);
    need(n);
    const std::string_view s = b_.substr(at_, n);
    at_ += n;
    return s;
  }
  std::string str() { return std::string(view()); }
  Rect rect() { return Rect{f64(), f64(), f64(), f64()}; }
  std::optional<Rect> optRect() {
    if (!flag()) return std::nullopt;
    return rect();
  }
  std::vector<std::pair<std::string, std::string>> pairs() {
    std::vector<std::pair<std::string, std::string>> out(count(8));
    for (auto& [a, b] : out) a = str(), b = str();
    return out;
  }
  // One of `words` by its place.
  std::string word(const std::vector<std::string>& words, const char* what) {
    const std::uint32_t i = u32();
    if (i >= words.size()) damaged(std::string("an unknown ") + what);
    return words[i];
  }

 private:
  void need(std::size_t n) const {
    if (n > b_.size() - at_) damaged("it ends too soon");
  }
  std::string_view b_;
  std::size_t at_ = 0;
};

// A colour 0xRRGGBB, as the loader reads "#rrggbb".
unsigned colour(std::uint32_t v) {
  if (v > 0xffffff) damaged("a colour past 0xffffff");
  return v;
}

std::uint32_t indexIn(const std::vector<std::string>& words, const std::string& w) {
  return static_cast<std::uint32_t>(std::find(words.begin(), words.end(), w) - words.begin());
}

// A vocabulary with "" (not given) first.
std::vector<std::string> orNone(const std::vector<std::string>& words) {
  std::vector<std::string> w{""};
  w.insert(w.end(), words.begin(), words.end());
  return w;
}
const std::vector<std::string>& kindWords() {
  static const std::vector<std::string> words = orNone(kSymbolKinds);
  return words;
}
const std::vector<std::string>& placeWords() {
  static const std::vector<std::string> words = orNone(kPlaces);
  return words;
}
const std::vector<std::string>& sizeWords() {
  static const std::vector<std::string> words = orNone(kSizes);
  return words;
}

// Where a symbol's body lies in the payload, and the nesting depth and the
// clips its instance makes.
struct BodyPlace {
  std::uint32_t offset = 0, size = 0;
  std::uint32_t depth = 0, clips = 0;
};

// The symbols' names, each with its body's place.
struct Names {
  std::vector<std::string_view> names;  // in the library's order
  std::vector<BodyPlace> places;
};

}  // namespace

namespace {

// The key of asset files read below `dir`, taken one file after another.
class FilesKey {
 public:
  explicit FilesKey(const std::string& dir)
      : dir_(dir), prefix_(dir.empty() || dir.back() == '/' ? dir : dir + '/') {
    h_.add(std::string_view(reinterpret_cast<const char*>(&kPackVersion), sizeof kPackVersion));
  }
  void add(const AssetFile& f) {
    // A path read below the folder is the folder, a separator and the file's
    // own path below it (forEachAssetFile()).
    if (!dir_.empty() && f.path.size() > prefix_.size() &&
        f.path.compare(0, prefix_.size(), prefix_) == 0)
      h_.add(std::string_view(f.path).substr(prefix_.size()));
    else
      h_.add(std::filesystem::path(f.path).lexically_relative(dir_).generic_string());
    h_.add(f.text);
  }
  std::uint64_t value() const { return h_.value(); }

 private:
  const std::string& dir_;
  const std::string prefix_;
  Hash h_;
};

}  // namespace

std::uint64_t assetFilesKey(const std::string& dir, const std::vector<AssetFile>& files) {
  FilesKey key(dir);
  for (const AssetFile& f : files) key.add(f);
  return key.value();
}

std::uint64_t assetFilesKey(const std::string& dir) {
  FilesKey key(dir);
  forEachAssetFile(dir, [&](const AssetFile& f) { key.add(f); });
  return key.value();
}

std::string LibraryPack::write(const AssetLibrary& lib, std::uint64_t key) {
  Writer w;
  w.i32(lib.stage_.width), w.i32(lib.stage_.height), w.i32(lib.stage_.fps);
  w.str(lib.stageFile_), w.str(lib.document_), w.str(lib.documentFile_);
  w.u32(static_cast<std::uint32_t>(lib.sounds_.size()));
  for (const auto& s : lib.sounds_) w.str(s);
  const std::map<std::string, Symbol>& symbols = lib.symbols();
  std::vector<std::string> files;
  for (const auto& [name, s] : symbols)
    if (std::find(files.begin(), files.end(), s.file) == files.end()) files.push_back(s.file);
  w.u32(static_cast<std::uint32_t>(files.size()));
  for (const auto& f : files) w.str(f);

  // The names in the library's order; each symbol and child names its
  // symbol by its place among them.
  std::map<std::string, std::uint32_t> place;
  for (const auto& [name, s] : symbols)
    place.emplace(name, static_cast<std::uint32_t>(place.size()));
  // Children first (the validated library nests at most kMaxNesting deep).
  std::vector<const Symbol*> order;
  std::vector<bool> done(place.size());
  auto visit = [&](auto& self, const Symbol& s) -> void {
    if (done[place.at(s.name)]) return;
    for (const Placement& p : s.children) self(self, symbols.at(p.symbol));
    done[place.at(s.name)] = true;
    order.push_back(&s);
  };
  for (const auto& [name, s] : symbols) visit(visit, s);

  // The bodies, written on their own first: the names say where each lies.
  Writer bodies;
  std::vector<BodyPlace> table(place.size());
  for (const Symbol* s : order) {
    const std::uint32_t self = place.at(s->name);
    BodyPlace& at = table[self];
    at.offset = static_cast<std::uint32_t>(bodies.bytes.size());
    at.depth = 1, at.clips = 1;
    for (const Placement& p : s->children) {
      const BodyPlace& child = table[place.at(p.symbol)];
      at.depth = std::max(at.depth, child.depth + 1);
      at.clips = std::min<std::uint32_t>(at.clips + child.clips, kMaxClipsPerInstance + 1);
    }
    bodies.u32(self);
    bodies.u32(indexIn(files, s->file));
    bodies.i32(s->frames);
    bodies.u32(static_cast<std::uint32_t>(s->labels.size()));
    for (const auto& [label, frame] : s->labels) bodies.str(label), bodies.i32(frame);
    bodies.optRect(s->box);
    bodies.u8(s->text ? 1 : 0);
    if (s->text) bodies.str(*s->text);
    bodies.u32(static_cast<std::uint32_t>(s->children.size()));
    for (const Placement& p : s->children) {
      bodies.str(p.name);
      bodies.u32(place.at(p.symbol));
      bodies.i32(p.from), bodies.i32(p.to);
      bodies.f64(p.position.x), bodies.f64(p.position.y);
      bodies.u8(p.visible ? 1 : 0);
      bodies.str(p.caption);
    }
    bodies.str(s->caption);
    bodies.pairs(s->labelCaptions);
    bodies.u32(indexIn(kindWords(), s->kind));
    bodies.str(s->icon);
    bodies.pairs(s->labelIcons);
    bodies.u8(s->room ? 1 : 0);
    if (const auto& r = s->room) {
      bodies.rect(r->box);
      bodies.u32(r->wall), bodies.u32(r->floor), bodies.u32(r->trim);
      bodies.u32(indexIn(kRoomPatterns, r->pattern));
      bodies.u32(indexIn(kRoomLights, r->light));
      bodies.u8(r->floorY ? 1 : 0);
      if (r->floorY) bodies.f64(*r->floorY);
      bodies.u8(r->partsDrawn ? 1 : 0);
    }
    bodies.u32(indexIn(placeWords(), s->place));
    bodies.u32(indexIn(sizeWords(), s->size));
    bodies.u8(s->tint ? 1 : 0);
    if (s->tint) bodies.u32(*s->tint);
    bodies.u32(static_cast<std::uint32_t>(s->labelTints.size()));
    for (const auto& [label, tint] : s->labelTints) bodies.str(label), bodies.u32(tint);
    bodies.u32(static_cast<std::uint32_t>(s->labelLocks.size()));
    for (const LockSign& lock : s->labelLocks)
      bodies.str(lock.label), bodies.str(lock.icon), bodies.u32(lock.tint);
    bodies.u8(s->ghost ? 1 : 0);
    bodies.optRect(s->clipArea);
    bodies.u32(static_cast<std::uint32_t>(s->said.size()));
    for (const auto& [flag, words] : s->said) bodies.i32(flag), bodies.str(words);
    bodies.u8(s->opened ? 1 : 0);
    if (const auto& o = s->opened) {
      bodies.str(o->caption), bodies.str(o->icon);
      bodies.u8(o->tint ? 1 : 0);
      if (o->tint) bodies.u32(*o->tint);
    }
    at.size = static_cast<std::uint32_t>(bodies.bytes.size() - at.offset);
  }
  std::size_t start = w.bytes.size() + 4;
  for (const auto& [name, s] : symbols) start += 4 + name.size() + 16;
  w.u32(static_cast<std::uint32_t>(symbols.size()));
  for (const auto& [name, s] : symbols) {
    const BodyPlace& at = table[place.at(name)];
    w.str(name);
    w.u32(static_cast<std::uint32_t>(start + at.offset)), w.u32(at.size);
    w.u32(at.depth), w.u32(at.clips);
  }
  w.bytes += bodies.bytes;
  return seal(w.bytes, key);
}

std::string LibraryPack::seal(std::string_view payload, std::uint64_t key) {
  Writer out;
  out.bytes.append(kMagic, sizeof kMagic);
  out.u8(kPackVersion & 0xff), out.u8(kPackVersion >> 8);
  out.u64(key);
  out.u64(payload.size());
  out.u64(hashOf(payload));
  out.bytes += payload;
  return out.bytes;
}

namespace {

// The key a pack is stamped with, its header checked (its magic, version,
// size and hash): throws PackError otherwise.
std::uint64_t checkedKey(std::string_view bytes) {
  if (bytes.size() < LibraryPack::kHeaderSize ||
      std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    damaged("not a library pack");
  Reader head(bytes.substr(sizeof kMagic, LibraryPack::kHeaderSize - sizeof kMagic));
  const unsigned version = head.u8() | (head.u8() << 8);
  if (version != kPackVersion)
    throw PackError("stale: a pack of version " + std::to_string(version) + ", not " +
                    std::to_string(kPackVersion));
  const std::uint64_t packKey = head.u64();
  const std::uint64_t size = head.u64();
  const std::uint64_t hash = head.u64();
  const std::string_view payload = bytes.substr(LibraryPack::kHeaderSize);
  if (size != payload.size() || hash != hashOf(payload)) damaged("its bytes do not match its hash");
  return packKey;
}

void checkKey(std::uint64_t packKey, std::uint64_t filesKey) {
  if (packKey != filesKey) throw PackError("stale: the asset files have changed since it was made");
}

}  // namespace

AssetLibrary LibraryPack::read(std::string_view bytes, std::optional<std::uint64_t> key) {
  const std::uint64_t packKey = checkedKey(bytes);
  if (key) checkKey(packKey, *key);
  return readPayload(bytes.substr(kHeaderSize));
}

namespace {

// The body of symbol `self` (its place among `t`'s names) from `r`, after
// its place: each field as its rules allow, each child by its symbol's
// place, a child's body before the symbol's own, and the symbol's nesting
// and clips, worked out from its children's as their names give them, within
// bounds and as its own name gives them.
void readBody(Reader& r, Symbol& s, std::uint32_t self, const Names& t,
              const std::vector<std::string>& files) {
  s.file = r.word(files, "file");
  s.frames = r.i32();
  if (s.frames < 1) damaged("symbol '" + s.name + "' has no frames");
  s.labels.resize(r.count(8));
  for (auto& [label, frame] : s.labels) label = r.str(), frame = r.i32();
  s.box = r.optRect();
  if (r.flag()) s.text = r.str();
  s.children.resize(r.count(37));
  std::int64_t depth = 1, clips = 1;
  for (Placement& p : s.children) {
    p.name = r.str();
    const std::uint32_t child = r.u32();
    if (child >= t.names.size() || t.places[child].offset >= t.places[self].offset)
      damaged("symbol '" + s.name + "' holds a symbol placed after it");
    p.symbol = t.names[child];
    p.from = r.i32(), p.to = r.i32();
    p.position.x = r.f64(), p.position.y = r.f64();
    p.visible = r.flag();
    p.caption = r.str();
    depth = std::max(depth, std::int64_t{t.places[child].depth} + 1);
    clips = std::min(clips + std::int64_t{t.places[child].clips}, kMaxClipsPerInstance + 1);
  }
  if (depth > kMaxNesting || clips > kMaxClipsPerInstance)
    damaged("symbol '" + s.name + "' nests too deep or makes too many clips");
  if (depth != t.places[self].depth || clips != t.places[self].clips)
    damaged("symbol '" + s.name + "' nests or makes clips not as its name says");
  s.caption = r.str();
  s.labelCaptions = r.pairs();
  s.kind = r.word(kindWords(), "kind");
  s.icon = r.str();
  s.labelIcons = r.pairs();
  if (r.flag()) {
    Room room;
    room.box = r.rect();
    room.wall = colour(r.u32()), room.floor = colour(r.u32()), room.trim = colour(r.u32());
    room.pattern = r.word(kRoomPatterns, "pattern");
    room.light = r.word(kRoomLights, "light");
    if (r.flag()) room.floorY = r.f64();
    if (room.floorY && (*room.floorY < room.box.y || *room.floorY > room.box.y + room.box.h))
      damaged("symbol '" + s.name + "': a floor outside its room");
    room.partsDrawn = r.flag();
    s.room = std::move(room);
  }
  s.place = r.word(placeWords(), "place");
  s.size = r.word(sizeWords(), "size");
  if (r.flag()) s.tint = colour(r.u32());
  s.labelTints.resize(r.count(8));
  for (auto& [label, tint] : s.labelTints) label = r.str(), tint = colour(r.u32());
  s.labelLocks.resize(r.count(12));
  for (LockSign& lock : s.labelLocks)
    lock.label = r.str(), lock.icon = r.str(), lock.tint = colour(r.u32());
  s.ghost = r.flag();
  s.clipArea = r.optRect();
  s.said.resize(r.count(8));
  for (auto& [flag, words] : s.said) flag = r.i32(), words = r.str();
  if (r.flag()) {
    OpenedLook& o = s.opened.emplace();
    o.caption = r.str(), o.icon = r.str();
    if (r.flag()) o.tint = colour(r.u32());
  }
}

}  // namespace

// A library opened from its pack: the pack, its files and its names.
struct AssetLibrary::Unread {
  std::string bytes;
  std::vector<std::string> files;
  Names names;
  std::string_view payload() const {
    return std::string_view(bytes).substr(LibraryPack::kHeaderSize);
  }
};

AssetLibrary LibraryPack::readPayload(std::string_view payload, AssetLibrary::Unread* opened) {
  Reader r(payload);
  AssetLibrary lib;
  lib.stage_.width = r.i32(), lib.stage_.height = r.i32(), lib.stage_.fps = r.i32();
  if (lib.stage_.width < 1 || lib.stage_.height < 1 || lib.stage_.fps < 1 ||
      lib.stage_.fps > kMaxFps)
    damaged("the stage's size or frame rate");
  lib.stageFile_ = r.str(), lib.document_ = r.str(), lib.documentFile_ = r.str();
  lib.sounds_.resize(r.count(4));
  for (auto& s : lib.sounds_) s = r.str();
  std::vector<std::string> files(r.count(4));
  for (auto& f : files) f = r.str();

  // The names, in order. A library read whole puts each in as an empty
  // symbol whose body is then read in place; an opened one makes a symbol
  // only when the game first asks for it (fromPack()), the first frame
  // needing a few of the many.
  Names t;
  const std::size_t n = r.count(kLeastSymbolBytes);
  std::vector<Symbol*> symbols;
  if (!opened) symbols.reserve(n);
  t.names.reserve(n);
  t.places.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::string_view name = r.view();
    if (i > 0 && !(t.names.back() < name)) damaged("the symbols' names are out of order");
    BodyPlace& at = t.places[i];
    at.offset = r.u32(), at.size = r.u32(), at.depth = r.u32(), at.clips = r.u32();
    if (at.offset > payload.size() || at.size > payload.size() - at.offset)
      damaged("symbol '" + std::string(name) + "' lies past the end");
    t.names.push_back(name);
    if (opened) continue;
    Symbol& s = lib.symbols_
                    .emplace_hint(lib.symbols_.end(), std::piecewise_construct,
                                  std::forward_as_tuple(name), std::forward_as_tuple())
                    ->second;
    s.name = std::string(name);
    symbols.push_back(&s);
  }
  if (opened) {
    // The game starts from the document: an opened pack names it, or is
    // refused here, as a whole read refuses it. (Its symbol, made now, is
    // read when the game first asks for it, as any other.)
    if (std::binary_search(t.names.begin(), t.names.end(), std::string_view(lib.document_)))
      lib.symbols_.try_emplace(lib.document_).first->second.name = lib.document_;
    try {
      lib.checkDocument();
    } catch (const AssetError& e) {
      damaged(e.what());
    }
    opened->files = std::move(files);
    opened->names = std::move(t);
    lib.unread_.assign(n, true);
    return lib;
  }

  std::vector<bool> read(n);
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t at = r.at();
    const std::uint32_t i = r.u32();
    if (i >= n || read[i] || t.places[i].offset != at) damaged("the symbols' order");
    readBody(r, *symbols[i], i, t, files);
    if (r.at() - at != t.places[i].size)
      damaged("symbol '" + std::string(t.names[i]) + "' is not as long as its name says");
    read[i] = true;
  }
  if (!r.done()) damaged("bytes after the last symbol");
  try {
    lib.checkSymbols(false);
  } catch (const AssetError& e) {
    damaged(e.what());
  }
  return lib;
}

AssetLibrary LibraryPack::open(std::string bytes) {
  checkedKey(bytes);
  auto unread = std::make_shared<AssetLibrary::Unread>();
  unread->bytes = std::move(bytes);
  AssetLibrary lib = readPayload(unread->payload(), unread.get());
  lib.pack_ = std::move(unread);  // unfinished even with no body to read
  return lib;
}

const Symbol* AssetLibrary::fromPack(const std::string& name) const {
  const Names& t = pack_->names;
  const auto it = std::lower_bound(t.names.begin(), t.names.end(), std::string_view(name));
  if (it == t.names.end() || *it != name) return nullptr;
  return &bodyAt(static_cast<std::uint32_t>(it - t.names.begin()), name);
}

Symbol& AssetLibrary::bodyAt(std::uint32_t place, const std::string& name) const {
  auto [it, made] = symbols_.try_emplace(name);
  Symbol& s = it->second;
  if (made) s.name = name;
  if (!unread_[place]) return s;
  const BodyPlace& at = pack_->names.places[place];
  Reader r(pack_->payload().substr(at.offset, at.size));
  if (r.u32() != place) damaged("symbol '" + s.name + "' does not lie where its name says");
  readBody(r, s, place, pack_->names, pack_->files);
  if (!r.done()) damaged("symbol '" + s.name + "' is not as long as its name says");
  unread_[place] = false;
  return s;
}

void AssetLibrary::readEveryBody() const {
  for (std::uint32_t place = 0; place < unread_.size(); ++place)
    bodyAt(place, std::string(pack_->names.names[place]));
}

bool LibraryPack::unfinished(const AssetLibrary& lib) {
  return lib.pack_ != nullptr;
}

void LibraryPack::finish(AssetLibrary& lib) {
  if (!lib.pack_) return;
  AssetLibrary whole = readPayload(lib.pack_->payload());
  // The same bytes read the same way: the bodies read already are whole's.
  // The symbols given out keep their places (the game holds them); those
  // never asked for are whole's own.
  const Names& t = lib.pack_->names;
  for (auto& [name, s] : lib.symbols_) {
    const auto place = static_cast<std::size_t>(
        std::lower_bound(t.names.begin(), t.names.end(), std::string_view(name)) - t.names.begin());
    if (lib.unread_[place]) s = std::move(whole.symbols_.at(name));
  }
  lib.symbols_.merge(whole.symbols_);
  lib.pack_.reset();
  lib.unread_.clear();
}

namespace {

// The key of the asset files below a folder, worked out on a thread of its
// own from its making (else when it is asked for, where there are no
// threads). get() raises what working it out raised (readAssetFiles()
// errors); the thread is waited for when the key is let go.
#ifndef __EMSCRIPTEN__
class FilesKeyOnTheSide {
 public:
  explicit FilesKeyOnTheSide(const std::string& dir) : key_(start(dir)) {}
  std::uint64_t get() { return key_.get(); }

 private:
  static std::future<std::uint64_t> start(const std::string& dir) {
    const auto key = [&dir] { return assetFilesKey(dir); };
    try {
      return std::async(std::launch::async, key);
    } catch (const std::system_error&) {
      return std::async(std::launch::deferred, key);  // no thread to be had
    }
  }
  std::future<std::uint64_t> key_;
};
#else
class FilesKeyOnTheSide {
 public:
  explicit FilesKeyOnTheSide(const std::string& dir) : dir_(dir) {}
  std::uint64_t get() { return assetFilesKey(dir_); }

 private:
  const std::string& dir_;
};
#endif

}  // namespace

AssetLibrary loadWithPack(const std::string& dir, const std::string& cacheFile,
                          std::string& refused) {
  refused.clear();
  // The asset files are read and their key worked out while the pack is
  // read (on a thread of their own where there are threads); the library
  // read is used only once the key is known to be the pack's. The checks
  // come in the same order as in LibraryPack::read(): the header, the key,
  // then the payload; the key's errors (an unreadable asset folder) are
  // raised as they are.
  FilesKeyOnTheSide filesKey(dir);
  std::string why;
  if (const auto pack = readWholeFile(cacheFile, kAnySize, why)) {
    try {
      const std::uint64_t packKey = checkedKey(*pack);
      std::optional<AssetLibrary> lib;
      std::optional<PackError> fault;
      try {
        lib.emplace(
            LibraryPack::readPayload(std::string_view(*pack).substr(LibraryPack::kHeaderSize)));
      } catch (const PackError& e) {
        fault = e;
      }
      checkKey(packKey, filesKey.get());
      if (fault) throw *fault;
      return std::move(*lib);
    } catch (const PackError& e) {
      why = e.what();
    }
  }
  refused = "the asset library's pack " + cacheFile + " is not used (" + why +
            "): the JSON files are loaded";
  return AssetLibrary::loadDirectory(dir);
}

}  // namespace platform
