#pragma once
// The local save file of one-device games: one record per interface language
// under the app's data directory. Writes replace the file atomically, so an
// interrupted write leaves the previous save whole; anything that cannot be
// read back as a record loads as an empty record, with the reason alongside.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "rules/progress_data.h"
#include "rules/record_codec.h"

namespace rules {

// Larger files are refused unread; a real record is a few kilobytes.
inline constexpr std::size_t kMaxSaveFileBytes = 1u << 20;

// "lexorn.dat" for "ua", "lexorn_" + language + ".dat" otherwise. Nothing for
// a code that is not 1 to 8 lowercase ASCII letters, since it becomes part
// of a path.
std::optional<std::string> localSaveFileName(std::string_view language);
std::optional<std::filesystem::path> localSavePath(const std::filesystem::path& dataDir, std::string_view language);

// The file's bytes: the encoded record followed by its CRC-32, so that a
// damaged file is told apart from a valid record with other values.
CodecResult<Bytes> saveFileBytes(const ProgressData& record);

enum class LoadStatus {
  Loaded,      // the file held a record
  Missing,     // no file: no game saved
  Empty,       // a zero-length file: no game saved
  Unreadable,  // the file could not be opened or read, or is too large
  Corrupt,     // the bytes are not a record (checksum, Magic, Version, Layout)
};

std::string_view loadStatusName(LoadStatus status);

struct LoadOutcome {
  ProgressData record;  // an empty record unless status is kLoaded
  LoadStatus status = LoadStatus::Missing;
  std::string reason;  // empty when loaded; otherwise for the app's log
};

// Reads a save file's bytes as loadLocalProgress does after reading the file.
LoadOutcome parseSaveFileBytes(std::span<const std::uint8_t> bytes);

LoadOutcome loadLocalProgress(const std::filesystem::path& file);

// The steps of an atomic write, in order; a hook may fail any of them.
enum class WriteStep { CreateTemp, WriteBytes, Sync, Rename };
// Returns false to make the step fail as an I/O error would. Tests use it to
// show that a failed write leaves the earlier save intact.
using WriteFaultHook = std::function<bool(WriteStep)>;

struct WriteOutcome {
  bool ok = false;
  std::string error;  // empty on success
};

// Writes the record to a temporary file beside the target, syncs it and
// renames it over the target. On failure the target is untouched and the
// temporary file is removed. After a success, temporary files left over by
// earlier interrupted writes of the same target are removed.
WriteOutcome writeLocalProgress(const std::filesystem::path& file, const ProgressData& record,
                                const WriteFaultHook& fault = {});

enum class RemoveStatus {
  Replaced,  // the file existed and now holds an empty record
  NoFile,    // there was no file; nothing was done
  Failed,    // the file exists but could not be replaced
};

struct RemoveOutcome {
  RemoveStatus status = RemoveStatus::NoFile;
  std::string error;
};

// Replaces an existing save by an empty record; never deletes the file and
// never creates one that was not there.
RemoveOutcome removeLocalProgress(const std::filesystem::path& file, const WriteFaultHook& fault = {});

}  // namespace rules
