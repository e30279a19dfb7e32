#pragma once
#include <cstddef>
#include <cstdint>

// Feeds one input as the text of a "message" event to the request form and
// the game service (a temporary SQLite file, a manual clock, one seeded game
// between two players). Must never crash, hang or leak, every answer must be
// a well-formed object, and the seeded game must stay loadable.
void fuzzRequestInput(const std::uint8_t* data, std::size_t size);
