/*
 * Checks that each sound is short, mono 16-bit PCM at a moderate level, and that the reader used
 * for this refuses malformed bytes. The parameterised test loads a file, parses it into a WavInfo,
 * then judges first the header, then length, peak and end samples. The last test needs no assets:
 * it builds a small WAV in memory and damages copies of it, one way each.
 */
#include "asset_paths.h"
#include "wav_reader.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A file that cannot be opened gives the same empty array as an empty one; the caller's assertion
// catches both.
QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct SoundCase {
  const char* file;
  double maxSeconds;
};

// Short effects stay well under a second; only the end-of-game flourish may run longer.
const SoundCase kSounds[] = {
    {"sounds/tap.wav", 0.3},
    {"sounds/apply.wav", 1.0},
    {"sounds/chat_message.wav", 0.5},
    {"sounds/finish.wav", 2.0},
};

// Level relative to full scale: 16384 gives about -6 dB. Silence is raised to 1, about -90 dB,
// since log10(0) is minus infinity.
double dbfs(int sample) { return 20.0 * std::log10(std::max(1, sample) / 32768.0); }

void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.file; }

class SoundEffect : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundEffect, IsShortSoftMonoPcm) {
  const SoundCase c = GetParam();
  const QByteArray bytes = fileBytes(assetPath(c.file));
  ASSERT_FALSE(bytes.isEmpty()) << c.file;
  WavInfo wav;
  ASSERT_EQ(readWav(bytes, wav), QString()) << c.file;

  EXPECT_EQ(wav.formatTag, 1) << "integer PCM";
  EXPECT_EQ(wav.channels, 1);
  EXPECT_EQ(wav.sampleRate, 44100u);
  EXPECT_EQ(wav.bitsPerSample, 16);
  EXPECT_EQ(wav.blockAlign, 2);
  EXPECT_EQ(wav.byteRate, 44100u * 2);

  const double seconds = double(wav.samples.size()) / 44100.0;
  EXPECT_GT(seconds, 0.03);
  EXPECT_LE(seconds, c.maxSeconds);

  int peak = 0;
  // Widened to int because the magnitude of -32768 does not fit in int16_t.
  for (int16_t s : wav.samples) peak = std::max(peak, std::abs(int(s)));
  // The two limits let through peaks from 2068 to 23197.
  EXPECT_GT(dbfs(peak), -24.0) << "audible";
  EXPECT_LT(dbfs(peak), -3.0) << "soft, far from clipping";

  // Starting or stopping away from zero clicks on every play.
  ASSERT_FALSE(wav.samples.empty());
  // The integer division gives 655, so an end sample may be at most 654 away from zero.
  EXPECT_LT(std::abs(int(wav.samples.front())), 32768 / 50);
  EXPECT_LT(std::abs(int(wav.samples.back())), 32768 / 50);
}

// Test names allow no slash or dot, so "sounds/tap.wav" becomes "tap".
INSTANTIATE_TEST_SUITE_P(Assets, SoundEffect, ::testing::ValuesIn(kSounds), [](const auto& info) {
  return QString(info.param.file).section('/', 1).section('.', 0, 0).toStdString();
});

// The reader must refuse broken files, or the checks above prove nothing.
QByteArray wavBytes(uint32_t dataBytes, uint16_t format = 1) {
  QByteArray b;
  auto put32 = [&b](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.append(char(v >> (8 * i)));
  };
  auto put16 = [&b](uint16_t v) {
    b.append(char(v));
    b.append(char(v >> 8));
  };
  b.append("RIFF");
  // 36 is "WAVE" (4), the fmt chunk with its header (24) and the data header (8). No pad byte
  // follows odd data.
  put32(36 + dataBytes);
  b.append("WAVEfmt ");
  put32(16);
  put16(format);
  put16(1);
  put32(44100);
  put32(88200);
  put16(2);
  put16(16);
  b.append("data");
  put32(dataBytes);
  b.append(QByteArray(int(dataBytes), '\0'));
  return b;
}

TEST(WavReader, AcceptsAWellFormedFileAndRejectsBrokenOnes) {
  WavInfo ok;
  ASSERT_EQ(readWav(wavBytes(8), ok), QString());
  EXPECT_EQ(ok.samples.size(), 4u);

  struct Broken {
    const char* what;
    QByteArray bytes;
  };
  QByteArray truncated = wavBytes(8);
  truncated.chop(3);
  QByteArray dataTooLong = wavBytes(8);
  // Byte 40 is the low byte of the data size, so 8 becomes 127 while the RIFF size still matches
  // and the chunk check is reached.
  dataTooLong[40] = char(0x7f);  // data size far past the end
  QByteArray notWave = wavBytes(8);
  notWave.replace(8, 4, "AVI ");
  QByteArray trailing = wavBytes(8) + QByteArray("xyz");
  const Broken cases[] = {
      {"empty", QByteArray()}, {"truncated", truncated},     {"data size past the end", dataTooLong},
      {"not WAVE", notWave},   {"trailing bytes", trailing}, {"odd 16-bit data", wavBytes(7)},
  };
  for (const Broken& c : cases) {
    WavInfo info;
    EXPECT_NE(readWav(c.bytes, info), QString()) << c.what;
  }
}

}  // namespace
