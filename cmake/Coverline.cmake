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

# Floating-point results are those of the source, whatever instruction set a tree is built for:
# the compiler never fuses a multiply and an add into one operation that rounds once where the
# source rounds twice. It would otherwise do so in the instructions of a target that has them
# (x86-64-v3, ARM64), and on any target where it works out a product and a sum itself (constants
# met after inlining). No loop of the game asks the compiler to vectorise floating-point sums
# (a pragma that did would let it reorder them by the width of the target's vectors).
target_compile_options(coverline_options INTERFACE -ffp-contract=off)

# The instruction set. "auto" builds for x86-64-v3 (the extensions of the x86-64 processors since
# Haswell, 2013: AVX2, FMA, BMI2, MOVBE...) where the compiler takes it and the machine that
# configures runs it, as a check program finds; elsewhere, as "default" does everywhere, for the
# compiler's default target. Another value is handed to -march. The choice changes how fast the
# code runs, never what it computes (see -ffp-contract above; the libraries the game links are
# the system's own builds either way). The trees of one machine agree, so the profile-guided
# build's counts fit the code they steer; a program built here may not start on an older
# processor.
include(CheckCXXCompilerFlag)
set(_coverline_march "")
if(COVERLINE_ARCH STREQUAL "auto")
  if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    set(_coverline_why "not an x86-64 machine")
  elseif(CMAKE_CROSSCOMPILING)
    set(_coverline_why "cross-compiling")
  else()
    check_cxx_compiler_flag(-march=x86-64-v3 COVERLINE_COMPILER_HAS_X86_64_V3)
    if(NOT COVERLINE_COMPILER_HAS_X86_64_V3)
      set(_coverline_why "the compiler does not take -march=x86-64-v3")
    else()
      try_run(COVERLINE_MACHINE_RUNS_X86_64_V3 _coverline_v3_built
        "${CMAKE_BINARY_DIR}/x86_64_v3_check" "${PROJECT_SOURCE_DIR}/cmake/x86_64_v3_check.cpp")
      if(NOT _coverline_v3_built)
        set(_coverline_why "cmake/x86_64_v3_check.cpp did not build")
      elseif(NOT COVERLINE_MACHINE_RUNS_X86_64_V3 EQUAL 0)
        set(_coverline_why "this machine lacks some of x86-64-v3's extensions")
      else()
        set(_coverline_march "x86-64-v3")
      endif()
    endif()
  endif()
elseif(COVERLINE_ARCH STREQUAL "default" OR COVERLINE_ARCH STREQUAL "")
  set(_coverline_why "COVERLINE_ARCH=default")
else()
  check_cxx_compiler_flag("-march=${COVERLINE_ARCH}" COVERLINE_COMPILER_HAS_ARCH_${COVERLINE_ARCH})
  if(NOT COVERLINE_COMPILER_HAS_ARCH_${COVERLINE_ARCH})
    message(FATAL_ERROR "COVERLINE_ARCH=${COVERLINE_ARCH}: the compiler does not take "
                        "-march=${COVERLINE_ARCH} (use auto, default or a -march value)")
  endif()
  set(_coverline_march "${COVERLINE_ARCH}")
endif()
if(_coverline_march)
  target_compile_options(coverline_options INTERFACE "-march=${_coverline_march}")
  message(STATUS "coverline: built for -march=${_coverline_march}")
else()
  message(STATUS "coverline: built for the compiler's default target (${_coverline_why})")
endif()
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
