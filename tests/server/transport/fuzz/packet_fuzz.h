#pragma once
#include <cstddef>
#include <cstdint>

// Feeds one input to the packet parsers and the connection protocol, split into
// frames at NUL bytes; must never crash, hang or leak whatever the bytes.
void fuzzPacketInput(const std::uint8_t* data, std::size_t size);
