#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// The parts of a RIFF/WAVE file that decide whether QSoundEffect plays it.
struct WavInfo {
  uint16_t formatTag = 0;  // 1 = integer PCM
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint32_t byteRate = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  std::vector<int16_t> samples;  // only filled for 16-bit PCM
};

// Returns an empty string on success, else what is wrong with the bytes.
QString readWav(const QByteArray& bytes, WavInfo& out);
