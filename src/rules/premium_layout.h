#pragma once
// The board's premium cells: the one layout both the game scene and the server use.
#include <array>
#include <cstdint>

namespace rules {

struct CellPremium {
  int32_t letterFactor = 1;
  int32_t wordFactor = 1;
};

inline constexpr int kBoardSide = 15;
inline constexpr int kCellCount = kBoardSide * kBoardSide;
inline constexpr int kCentreCell = 112;

// The classic layout of the genre, one character per cell:
// T triple word, D double word (the centre too), t triple letter, d double letter.
inline constexpr std::array<const char*, kBoardSide> kPremiumRows{{
    "T..d...T...d..T",
    ".D...t...t...D.",
    "..D...d.d...D..",
    "d..D...d...D..d",
    "....D.....D....",
    ".t...t...t...t.",
    "..d...d.d...d..",
    "T..d...D...d..T",
    "..d...d.d...d..",
    ".t...t...t...t.",
    "....D.....D....",
    "d..D...d...D..d",
    "..D...d.d...D..",
    ".D...t...t...D.",
    "T..d...T...d..T",
}};

constexpr CellPremium premiumOf(int cell) {
  if (cell < 0 || cell >= kCellCount) return {};
  switch (kPremiumRows[cell / kBoardSide][cell % kBoardSide]) {
    case 'T': return {1, 3};
    case 'D': return {1, 2};
    case 't': return {3, 1};
    case 'd': return {2, 1};
    default: return {};
  }
}

}  // namespace rules
