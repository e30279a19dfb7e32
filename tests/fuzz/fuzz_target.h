#pragma once
// The entry point every fuzz target in this folder defines, in the form
// libFuzzer calls it. A target returns 0 and aborts on any broken property;
// the same file links either with libFuzzer or with the replay driver.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// Stops the run at a broken property so that the input is kept as a crash.
#define FUZZ_REQUIRE(cond)                                                             \
  do {                                                                                 \
    if (!(cond)) {                                                                     \
      std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                    \
    }                                                                                  \
  } while (0)
