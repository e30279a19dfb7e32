# Applied to the whole tree so that libraries and tests agree on the runtime.
add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
add_link_options(-fsanitize=address,undefined)
# Position-dependent test programs: a PIE carries a relocation for each of the
# sanitizers' metadata pointers (1.5 million in the board tests), applied again
# at every start, and each test runs in a process of its own.
add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
