# Shared compile settings and helpers for coverline targets.

# The game's stepwise routines are C++20 coroutines. GCC before 13 destroys temporaries that
# live across a co_await (a capturing lambda passed to an awaiter, for one) twice, which
# corrupts reference counts and frees memory still in use; the project builds with clang.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  message(FATAL_ERROR "GCC ${CMAKE_CXX_COMPILER_VERSION} miscompiles coroutine temporaries; "
                      "configure with -DCMAKE_CXX_COMPILER=clang++-16 (scripts/build.sh does)")
endif()
add_library(coverline_options INTERFACE)
target_compile_options(coverline_options INTERFACE -Wall -Wextra -Wpedantic
  -Wnon-virtual-dtor -Woverloaded-virtual -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(coverline_options INTERFACE -Wshadow=local)
else()
  target_compile_options(coverline_options INTERFACE -Wshadow-uncaptured-local)
endif()
# GCC 12 reports false -Wrestrict and -Wstringop-overflow warnings inside libstdc++'s
# std::string at -O2 and above (its bug 105329); later releases do not.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(coverline_options INTERFACE -Wno-restrict -Wno-stringop-overflow)
endif()
if(COVERLINE_WERROR)
  target_compile_options(coverline_options INTERFACE -Werror)
endif()
target_include_directories(coverline_options INTERFACE ${PROJECT_SOURCE_DIR})
if(COVERLINE_FUZZ)
  # Libraries get the fuzzer's coverage hooks; only the fuzz executables link its main.
  target_compile_options(coverline_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(coverline_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
elseif(COVERLINE_SANITIZE)
  target_compile_options(coverline_options INTERFACE -fsanitize=address,undefined
    -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(coverline_options INTERFACE -fsanitize=address,undefined)
endif()

# Profile-guided builds. The counts steer inlining, the layout of branches and the order of the
# functions in the program (the linker places those called together side by side, and the
# hot code away from the cold): a frame runs through a few megabytes of code, and much of its
# time went to fetching it. They change nothing the code computes. Sources the training runs
# never reach (tests, benchmarks) have no counts, and a profile given by hand may be older than
# some sources (scripts/build.sh records it again whenever the program changed): the compiler
# optimises those functions without counts, which is what the silenced warnings report (a
# function whose branches changed since its counts were taken is reported by the backend).
if(COVERLINE_PROFILE_GENERATE)
  target_compile_options(coverline_options INTERFACE -fprofile-generate)
  target_link_options(coverline_options INTERFACE -fprofile-generate)
elseif(COVERLINE_PROFILE_USE)
  target_compile_options(coverline_options INTERFACE "-fprofile-use=${COVERLINE_PROFILE_USE}"
    -ffunction-sections -Wno-profile-instr-unprofiled -Wno-profile-instr-out-of-date
    -Wno-backend-plugin)
endif()

# Every tree links with the lld that scripts/setup.sh installs, the compiler's own release (a bare
# `lld` names whichever one the machine happens to have, if any): it links the large test and
# fuzz executables several times faster than the system linker and places the profile-guided
# release's functions in the order of its counts.
find_program(COVERLINE_LLD NAMES ld.lld-16 REQUIRED)
target_link_options(coverline_options INTERFACE -fuse-ld=lld "--ld-path=${COVERLINE_LLD}")
# The sanitized trees keep full debug information for their reports; compressed in the
# executables it takes a third of the space (each test executable holds the whole game).
if(COVERLINE_FUZZ OR COVERLINE_SANITIZE)
  target_link_options(coverline_options INTERFACE -Wl,--compress-debug-sections=zlib)
endif()

# Collects the .cpp files under the given folders: coverline_collect_sources leaves out their
# tests/ folders, coverline_collect_tests takes only those.
function(_coverline_collect out want_tests)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    foreach(f IN LISTS found)
      if(f MATCHES "/tests/")
        set(is_test TRUE)
      else()
        set(is_test FALSE)
      endif()
      if(is_test STREQUAL want_tests)
        list(APPEND result "${f}")
      endif()
    endforeach()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(coverline_collect_sources out)
  _coverline_collect(result FALSE ${ARGN})
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(coverline_collect_tests out)
  _coverline_collect(result TRUE ${ARGN})
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The libraries every executable links. Engine, platform and game are OBJECT libraries, so their
# object files (and the type registrations in their static initialisers) are linked directly.
set(COVERLINE_ALL_LIBS coverline_game coverline_platform coverline_engine)
