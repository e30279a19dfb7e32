#pragma once
// The grammatical marks the server gives with a word's meaning, as the
// dictionary and meanings panels show them: one coloured tag per mark, in
// the order plural, then place or proper name (never both), then caress.
#include <string>

#include "net/json_reader.h"

namespace dictionary {

// Game markup, empty when no mark applies. Labels are localised.
std::string markTags(const net::JsonReader& row);

}  // namespace dictionary
