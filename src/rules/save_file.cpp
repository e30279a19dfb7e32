/*
 * Turns a record into checksummed bytes and back, and moves those bytes to and from disk. A write
 * encodes first, fills and syncs a temporary file, renames it over the target and then clears old
 * temporaries; a load reads with a size cap, checks the checksum and only then decodes. Failures
 * come back as a status or flag with a text, and an unsuccessful load carries a default record.
 * Writes to one target must not overlap, because a successful one removes the target's other
 * temporary files.
 */
#include "rules/save_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace rules {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kChecksumBytes = 4;
// Used both to name temporary files and to find leftovers; files written under a different infix
// would no longer be cleaned up.
constexpr std::string_view kTempInfix = ".tmp-";

// CRC-32 (IEEE 802.3, reflected, as zlib computes it).
std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
  // Built on the first call and kept; C++ makes the initialization of a local static happen once
  // even with several threads.
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  // Starting from all ones makes leading zero bytes affect the sum. With the final inversion,
  // empty input gives 0.
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Reads errno, so it must be called before any other system call can overwrite the value.
std::string errnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// An empty hook allows each step, which is the normal case outside tests.
bool allowed(const WriteFaultHook& fault, WriteStep step) { return !fault || fault(step); }

LoadOutcome emptyOutcome(LoadStatus status, std::string reason) {
  return LoadOutcome{ProgressData{}, status, std::move(reason)};
}

// Writes all of bytes to fd, resuming after signals and short writes.
bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      // A signal arrived before anything was written, so the same range is tried again.
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Makes the rename itself durable. Some file systems cannot sync a directory;
// the new file is complete either way, so a failure here is not reported.
void syncDirectory(const fs::path& dir) {
  // The parent path of a bare file name is empty, and that means the current directory.
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void removeStaleTemps(const fs::path& file) {
  // The prefix holds the whole file name, so cleaning up for "lexorn.dat" matches
  // "lexorn.dat.tmp-Ab12Cd" but not the temporaries of "lexorn_en.dat".
  const std::string prefix = file.filename().string() + std::string(kTempInfix);
  std::error_code ec;
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  // The error_code forms keep this from throwing on file system errors: a directory that cannot be
  // read ends the loop, and a file that cannot be removed is passed over.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

}  // namespace

std::optional<std::string> localSaveFileName(std::string_view language) {
  if (language.empty() || language.size() > 8) return std::nullopt;
  // Allowing nothing but a to z keeps separators and dots out, so the name cannot lead to another
  // directory.
  for (char c : language) {
    if (c < 'a' || c > 'z') return std::nullopt;
  }
  // No other code can produce this name, because the others all have an underscore after "lexorn".
  if (language == "ua") return std::string("lexorn.dat");
  return "lexorn_" + std::string(language) + ".dat";
}

std::optional<fs::path> localSavePath(const fs::path& dataDir, std::string_view language) {
  auto name = localSaveFileName(language);
  if (!name) return std::nullopt;
  return dataDir / *name;
}

CodecResult<Bytes> saveFileBytes(const ProgressData& record) {
  auto encoded = encodeRecord(record);
  if (!encoded) return encoded;
  Bytes bytes = std::move(encoded).value();
  const std::uint32_t sum = crc32(bytes);
  // Lowest byte first, as parseSaveFileBytes reads it: a sum of 0x11223344 is stored as 44 33 22
  // 11.
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(sum >> shift));
  // Measured with the checksum included, the same size the loader compares with its cap, so a file
  // that is written is not refused later for its length.
  if (bytes.size() > kMaxSaveFileBytes) {
    return CodecFailure{CodecError::TooLarge, bytes.size(), "record larger than a save file may be"};
  }
  return bytes;
}

std::string_view loadStatusName(LoadStatus status) {
  switch (status) {
    case LoadStatus::Loaded: return "loaded";
    case LoadStatus::Missing: return "missing";
    case LoadStatus::Empty: return "empty";
    case LoadStatus::Unreadable: return "unreadable";
    case LoadStatus::Corrupt: return "corrupt";
  }
  return "unknown";
}

LoadOutcome parseSaveFileBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return emptyOutcome(LoadStatus::Empty, "the save file is empty");
  // Without this check the subtraction below would wrap around for inputs of one to three bytes.
  if (bytes.size() < kChecksumBytes) return emptyOutcome(LoadStatus::Corrupt, "too short for a checksum");
  const auto body = bytes.first(bytes.size() - kChecksumBytes);
  const auto tail = bytes.last(kChecksumBytes);
  // Each byte is widened before the shift; as a plain int, a top byte of 128 or more would be
  // shifted into the sign bit.
  const std::uint32_t stored = static_cast<std::uint32_t>(tail[0]) | (static_cast<std::uint32_t>(tail[1]) << 8) |
                               (static_cast<std::uint32_t>(tail[2]) << 16) | (static_cast<std::uint32_t>(tail[3]) << 24);
  if (stored != crc32(body)) return emptyOutcome(LoadStatus::Corrupt, "checksum mismatch");
  auto decoded = decodeRecord(body);
  // A matching checksum does not prove a record: four zero bytes match the sum of an empty body,
  // and it is the decoder that refuses them.
  if (!decoded) {
    const auto& f = decoded.error();
    return emptyOutcome(LoadStatus::Corrupt,
                        std::string(codecErrorName(f.code)) + " at byte " + std::to_string(f.offset) + ": " + f.message);
  }
  return LoadOutcome{std::move(decoded).value(), LoadStatus::Loaded, {}};
}

LoadOutcome loadLocalProgress(const fs::path& file) {
  std::error_code ec;
  const auto status = fs::status(file, ec);
  // The type is tested before ec because ec may be set for a missing file too; the other order
  // could report Missing as Unreadable.
  if (status.type() == fs::file_type::not_found) return emptyOutcome(LoadStatus::Missing, "no save file");
  if (ec) return emptyOutcome(LoadStatus::Unreadable, "cannot stat the save file: " + ec.message());
  if (!fs::is_regular_file(status)) return emptyOutcome(LoadStatus::Unreadable, "the save path is not a file");

  std::ifstream in(file, std::ios::binary);
  if (!in) return emptyOutcome(LoadStatus::Unreadable, "cannot open the save file");
  // Read in chunks up to one byte past the cap, whatever size the file claims.
  Bytes bytes;
  constexpr std::size_t kChunk = 16 * 1024;
  // Each pass grows the buffer by a chunk and trims it to what arrived. The cap is 64 chunks, so a
  // file of exactly that size gets one more pass, reads nothing and is accepted, while a single
  // extra byte is refused.
  while (in && bytes.size() <= kMaxSaveFileBytes) {
    const std::size_t have = bytes.size();
    bytes.resize(have + kChunk);
    in.read(reinterpret_cast<char*>(bytes.data() + have), static_cast<std::streamsize>(kChunk));
    bytes.resize(have + static_cast<std::size_t>(in.gcount()));
  }
  // The last short read sets the eof and fail bits in normal use, so only the bad bit counts as an
  // error.
  if (in.bad()) return emptyOutcome(LoadStatus::Unreadable, "read error on the save file");
  if (bytes.size() > kMaxSaveFileBytes) return emptyOutcome(LoadStatus::Unreadable, "the save file is too large");
  return parseSaveFileBytes(bytes);
}

WriteOutcome writeLocalProgress(const fs::path& file, const ProgressData& record, const WriteFaultHook& fault) {
  // Encoding comes before any file is touched, so a refused record leaves nothing to clean up.
  auto bytes = saveFileBytes(record);
  if (!bytes) return {false, "record not saved: " + bytes.error().message};

  // The temporary file sits beside the target because rename cannot cross file systems. mkstemp
  // overwrites the six X characters in place, hence the writable, null-terminated copy.
  std::string tempName = file.string() + std::string(kTempInfix) + "XXXXXX";
  std::vector<char> pattern(tempName.begin(), tempName.end());
  pattern.push_back('\0');
  if (!allowed(fault, WriteStep::CreateTemp)) return {false, "cannot create a temporary file: injected fault"};
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return {false, errnoText("cannot create a temporary file")};
  const fs::path temp(pattern.data());

  // For failures while fd is still open. Callers build the error text as the argument, so errno is
  // read before close and unlink can change it.
  auto abandon = [&](std::string error) {
    ::close(fd);
    ::unlink(temp.c_str());
    return WriteOutcome{false, std::move(error)};
  };
  if (!allowed(fault, WriteStep::WriteBytes)) {
    // Leave half a record behind, as a write cut short would.
    writeAll(fd, std::span(bytes.value()).first(bytes.value().size() / 2));
    return abandon("cannot write the temporary file: injected fault");
  }
  if (!writeAll(fd, bytes.value())) return abandon(errnoText("cannot write the temporary file"));
  if (!allowed(fault, WriteStep::Sync)) return abandon("cannot sync the temporary file: injected fault");
  // The data must reach the disk before the rename; otherwise a power loss could leave the
  // target's name on an incomplete file.
  if (::fsync(fd) != 0) return abandon(errnoText("cannot sync the temporary file"));
  // After close, even a failed one, fd must not be closed again since its number may be reused, so
  // the later exits unlink without calling abandon.
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    return {false, errnoText("cannot close the temporary file")};
  }
  const bool renameAllowed = allowed(fault, WriteStep::Rename);
  if (!renameAllowed || ::rename(temp.c_str(), file.c_str()) != 0) {
    // The text is made before unlink, which may change errno.
    const std::string error = renameAllowed ? errnoText("cannot replace the save file")
                                            : "cannot replace the save file: injected fault";
    ::unlink(temp.c_str());
    return {false, error};
  }
  // The new save is in place from here on, so nothing below turns the result into a failure.
  syncDirectory(file.parent_path());
  removeStaleTemps(file);
  return {true, {}};
}

RemoveOutcome removeLocalProgress(const fs::path& file, const WriteFaultHook& fault) {
  std::error_code ec;
  const auto status = fs::status(file, ec);
  if (status.type() == fs::file_type::not_found) return {RemoveStatus::NoFile, {}};
  if (ec) return {RemoveStatus::Failed, "cannot stat the save file: " + ec.message()};
  // The same atomic path is used, so a failure keeps the old save. After success, a load finds a
  // valid file and reports Loaded with an empty record, not Missing.
  auto written = writeLocalProgress(file, ProgressData{}, fault);
  if (!written.ok) return {RemoveStatus::Failed, written.error};
  return {RemoveStatus::Replaced, {}};
}

}  // namespace rules
