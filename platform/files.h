// Reading and writing whole files, with one set of checks for every file of
// the platform: the bounded reader (asset files, store files, the settings
// file, the terminal's keys file, a script) and the one safe writer (store
// records, the keys file), which also keeps aside what stands in a file's way.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// No bound on the size of what readWholeFile() reads.
inline constexpr std::size_t kAnySize = std::numeric_limits<std::size_t>::max();

// Whether a link at the name read is followed: the files a user names on the
// command line may be links; the files the game keeps in its data folder are
// its own and never are.
enum class Links { Follow, Refuse };

// The bytes of `file`, or nothing with the reason in `why`:
//   "cannot be read: <system message>"  (missing, no permission, a link loop, ...)
//   "a folder, not a file"
//   "a named pipe, not a file", "a socket, not a file", "a device, not a file"
//   "a link, not a file"                (with Links::Refuse)
//   "larger than <maxBytes> bytes"      (never read further than maxBytes + 1 bytes)
// Only a regular file is read: anything else is refused unopened, so that
// reading never waits on a pipe or a device. The size is checked before
// anything is read, so an oversized file costs no memory.
std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::size_t maxBytes,
                                         std::string& why, Links links = Links::Follow);
// The same, into `text` (its room reused, so that files read one after
// another take no new memory): false with the reason in `why`, and `text`
// then holds nothing of the file.
bool readWholeFileInto(const std::filesystem::path& file, std::size_t maxBytes, std::string& text,
                       std::string& why, Links links = Links::Follow);

// For tests: `hook` runs inside readWholeFile() between its look at the name
// and its open, so that a test can put something else at the name in between
// (what was opened must then be refused). An empty hook (the default) runs
// nothing.
void setReadWholeFileHookForTests(std::function<void(const std::filesystem::path&)> hook);

// Where a write can be made to stop, as a crash would, for crash-safety tests.
enum class WriteStep { None, TempPartial, TempWritten, TempSynced, Renamed };
const char* stepName(WriteStep s);

// The most copies kept aside per file name ("<file>.bad-<n>"): the newest.
inline constexpr int kKeptAside = 3;

// Keeps aside whatever stands at `file` (a damaged record, a folder, a link,
// a special file; never opened) under "<file>.bad-<n>", replacing nothing:
// the copies already there are numbered 1, 2, ... from the oldest, those
// beyond the newest kKeptAside - 1 removed (a folder that is not empty is
// never removed, only left out of the count), and this one takes the next
// number, the highest. Syncs the folder. Returns the new name's file name, or
// nothing with the reason in `why`.
std::optional<std::string> keepAside(const std::filesystem::path& file, std::string& why);

// What writeFileSafely() did.
struct WriteReport {
  bool written = false;
  bool stopped = false;            // stopped after the step asked for
  std::string failure;             // why not, when not written
  std::vector<std::string> notes;  // what it kept aside on the way, one line each
};

// Writes `bytes` as the whole of `file`, so that a crash at any moment leaves
// the old file or the new one and nothing at any name in the folder is
// followed, opened or waited on:
//   - the temporary name "<file><tempSuffix>" is removed first (a folder
//     there is removed when empty, else kept aside), then created exclusively
//     (never through a link, never opening a special file) and checked to be
//     a regular file;
//   - the bytes are written and synced, and the temporary file renamed over
//     `file`; a link, a folder or a special file at `file` is kept aside
//     first (keepAside());
//   - the folder is synced.
// `stopAfter` stops the write right after that step (for tests; the file
// system stays as a crash would leave it).
WriteReport writeFileSafely(const std::filesystem::path& file, std::string_view tempSuffix,
                            std::string_view bytes, WriteStep stopAfter = WriteStep::None);

// Syncs the folder `dir`; false when it cannot be.
bool syncFolder(const std::filesystem::path& dir);

// The longest path the system takes, counting its bytes (PATH_MAX less the
// final NUL).
std::size_t longestPath();

}  // namespace platform
