# Compile time on small CI machines. Most of it goes on the same GoogleTest,
# nlohmann::json and standard headers, parsed and instantiated again in every
# file; a unity batch (several files compiled as one) does that once.
# Batched: every test program, the client libraries and the server's libraries
# below (not the transport: its three Boost.Beast files share little and would
# make one long step).
#
# The files of a batch share one anonymous namespace: two files of one target
# must not both define a helper of the same name (rename one, or list the
# target in VERDANO_UNITY_EXCLUDE); -DVERDANO_UNITY=OFF builds file by file,
# which also shows a file that misses an include.
option(VERDANO_UNITY "Compile the test programs and the libraries listed below in batches of files" ON)
set(VERDANO_UNITY_BATCH_SIZE 8 CACHE STRING "Files per unity batch")
# The libraries compiled in unity batches.
set(VERDANO_UNITY_LIBRARIES verdano_rules verdano_platform verdano_dictionary verdano_locale verdano_state
  verdano_net verdano_board verdano_menu verdano_app
  verdano_server_protocol verdano_server_storage verdano_server_game verdano_server_push verdano_server_app
  verdano_server_health)
set(VERDANO_UNITY_EXCLUDE "" CACHE STRING "Test programs compiled file by file")
# In an optimised tree (Release, RelWithDebInfo) the test programs' own code
# (GoogleTest, the fixtures, the checks) is compiled at this level: -O3 took
# almost twice as long on it and it runs only once. The libraries under test
# keep the build type's level. Empty: the build type's level for all.
set(VERDANO_TEST_OPTIMIZATION "-O1" CACHE STRING "Optimisation of the test programs in optimised trees")

function(verdano_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    verdano_collect_targets(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Called once all targets exist. Test programs are our targets (those that
# take the shared warning set) defined under tests/.
function(verdano_shorten_compile_time)
  verdano_collect_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(dir ${target} SOURCE_DIR)
    string(FIND "${dir}/" "${PROJECT_SOURCE_DIR}/tests/" at)
    set(test_program OFF)
    if(at EQUAL 0 AND "verdano_warnings" IN_LIST links)
      set(test_program ON)
    endif()
    get_target_property(type ${target} TYPE)
    if(test_program AND VERDANO_TEST_OPTIMIZATION AND NOT type STREQUAL "INTERFACE_LIBRARY")
      target_compile_options(${target} PRIVATE
        $<$<CONFIG:Release,RelWithDebInfo>:${VERDANO_TEST_OPTIMIZATION}>)
    endif()
    if(NOT VERDANO_UNITY OR target IN_LIST VERDANO_UNITY_EXCLUDE)
      continue()
    endif()
    if(target IN_LIST VERDANO_UNITY_LIBRARIES OR test_program)
      set_target_properties(${target} PROPERTIES
        UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VERDANO_UNITY_BATCH_SIZE})
    endif()
  endforeach()
endfunction()
