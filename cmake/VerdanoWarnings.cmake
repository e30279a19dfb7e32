# verdano_warnings: every target of ours links this for the same warning set.
add_library(verdano_warnings INTERFACE)
target_compile_options(verdano_warnings INTERFACE -Wall -Wextra -Wpedantic)
# GCC 12 warns -Wrestrict inside libstdc++'s own std::string operator+ when it
# inlines it at -O2 (a known false positive, fixed in GCC 13).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(verdano_warnings INTERFACE -Wno-restrict)
endif()
