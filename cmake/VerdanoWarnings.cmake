# verdano_warnings: every target of ours links this for the same warning set.
add_library(verdano_warnings INTERFACE)
target_compile_options(verdano_warnings INTERFACE -Wall -Wextra -Wpedantic)
