/*
 * Walks the chunks of a RIFF/WAVE byte array, copying the fmt fields and 16-bit samples into the
 * caller's WavInfo, and returns the first problem found. Sizes are checked before a body is read.
 * On an error the output may already be partly filled.
 */
#include "wav_reader.h"

#include <cstring>

namespace {

// Goes through unsigned char because a plain char may be signed, and a byte such as 0x80 would
// then spread its sign over the higher bytes.
uint32_t le32(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}

uint16_t le16(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return uint16_t(u[0] | u[1] << 8);
}

}  // namespace

QString readWav(const QByteArray& bytes, WavInfo& out) {
  const qsizetype size = bytes.size();
  const char* d = bytes.constData();
  if (size < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) return "not a RIFF/WAVE file";
  // The RIFF size leaves out its own 8-byte header: a 52-byte file must say 44.
  if (le32(d + 4) != uint32_t(size - 8)) return "RIFF size does not match the file size";
  bool haveFormat = false;
  bool haveData = false;
  qsizetype pos = 12;
  while (pos + 8 <= size) {
    const uint32_t chunkSize = le32(d + pos + 4);
    const qsizetype body = pos + 8;
    if (chunkSize > uint64_t(size - body)) return "chunk runs past the end of the file";
    if (std::memcmp(d + pos, "fmt ", 4) == 0) {
      if (chunkSize < 16) return "fmt chunk too short";
      out.formatTag = le16(d + body);
      out.channels = le16(d + body + 2);
      out.sampleRate = le32(d + body + 4);
      out.byteRate = le32(d + body + 8);
      out.blockAlign = le16(d + body + 12);
      out.bitsPerSample = le16(d + body + 14);
      haveFormat = true;
    } else if (std::memcmp(d + pos, "data", 4) == 0) {
      // The format decides how the samples are decoded, so it has to come first.
      if (!haveFormat) return "data chunk before fmt chunk";
      if (out.formatTag == 1 && out.bitsPerSample == 16) {
        if (chunkSize % 2 != 0) return "odd byte count in 16-bit data";
        out.samples.resize(chunkSize / 2);
        for (uint32_t i = 0; i < chunkSize / 2; ++i) out.samples[i] = int16_t(le16(d + body + 2 * i));
      }
      haveData = true;
    }
    pos = body + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
  }
  // Also reached when an odd last chunk lacks its pad byte, as pos then ends one past size.
  if (pos != size) return "trailing bytes after the last chunk";
  if (!haveFormat) return "no fmt chunk";
  if (!haveData) return "no data chunk";
  return {};
}
