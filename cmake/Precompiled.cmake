# Precompiled headers. Most sources reach the standard library, nlohmann json and the
# log's forward header through our own headers; parsing them once per target instead of
# once per source file takes about a second off every object. Test programs add
# GoogleTest. (CLI11 stays out: each source that includes it compiles the library's
# validators, seconds of work, so only the one source of a program that parses its
# command line includes it.)
#
# Each target gets its own precompiled header, made with its own flags (the sanitizer
# build's included). CORVATH_PCH=OFF builds without them: a source that forgets an
# include it needs then fails to compile, as it would for a reader of the code.
option(CORVATH_PCH "Precompile the heavy third-party and standard headers" ON)
if(CORVATH_PCH)
  # A shared header that no longer fits a target's flags is parsed again in silence,
  # every file slower; this says so.
  add_compile_options(-Winvalid-pch)
  # GCC 12 loses the system-header mark of a precompiled header for the warnings of
  # its optimiser, which then report their known false positives inside std::string's
  # own code (operator+ of a string and a literal) in optimised builds. Builds with
  # CORVATH_PCH=OFF keep these two warnings.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:-Wno-array-bounds>
                        $<$<NOT:$<CONFIG:Debug>>:-Wno-stringop-overflow>)
  endif()
endif()

set(CORVATH_PCH_HEADERS
  <algorithm> <array> <cmath> <coroutine> <cstddef> <cstdint> <exception> <functional>
  <map> <memory> <optional> <string> <string_view> <unordered_map> <utility> <vector>
  <nlohmann/json.hpp> <spdlog/fwd.h>)
set(CORVATH_PCH_TEST_HEADERS <gtest/gtest.h> <gmock/gmock.h>)

# Compiles go through ccache, except the precompiled headers themselves (see the
# launcher script for why).
function(corvath_ccache_launcher program)
  set(launcher ${PROJECT_SOURCE_DIR}/cmake/ccache-launch.sh ${program})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher} PARENT_SCOPE)
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher} PARENT_SCOPE)
endfunction()

function(_corvath_targets_below dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _corvath_targets_below(${sub} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# A target of one empty source that only makes a precompiled header for the targets
# that share its flags.
function(_corvath_pch_owner name headers)
  set(src ${CMAKE_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${src})
    file(WRITE ${src} "// Made by cmake/Precompiled.cmake: a home for a shared precompiled header.\n")
  endif()
  add_library(${name} OBJECT ${src})
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

# Gives every C++ library and program of the build its precompiled header. Called
# once, after every folder is added, so a new folder needs nothing here. Targets
# compiled with the same flags share one header: the game libraries and the game
# program (each links the whole platform and nothing else from outside that adds
# flags) and the test programs (each links the test support, which brings the whole
# platform). The rest make their own.
function(corvath_precompile_all)
  if(NOT CORVATH_PCH)
    return()
  endif()
  _corvath_pch_owner(corvath_pch_game "${CORVATH_PCH_HEADERS}" corvath_platform)
  if(TARGET corvath_testsupport)
    _corvath_pch_owner(corvath_pch_tests "${CORVATH_PCH_HEADERS};${CORVATH_PCH_TEST_HEADERS}"
      corvath_testsupport GTest::gmock GTest::gtest)
  endif()
  set(game_libs)
  foreach(sub IN LISTS CORVATH_GAME_LIBS)
    list(APPEND game_libs corvath_${sub})
  endforeach()
  _corvath_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(srcs ${t} SOURCES)
    list(FILTER srcs INCLUDE REGEX "\\.cpp$")
    # What is compiled: in a unity build the batches, not the sources they include.
    set(count 0)
    foreach(src ${srcs})
      get_source_file_property(included ${src} TARGET_DIRECTORY ${t} HEADER_FILE_ONLY)
      if(NOT included)
        math(EXPR count "${count} + 1")
      endif()
    endforeach()
    get_target_property(libs ${t} LINK_LIBRARIES)
    if(t IN_LIST game_libs OR t STREQUAL "corvath")
      target_precompile_headers(${t} REUSE_FROM corvath_pch_game)
    elseif(t MATCHES "^corvath_platform_(crypto|storage|http|anim|input)$")
      # Their outside libraries add no compile flags: the engine's header fits.
      target_precompile_headers(${t} REUSE_FROM corvath_platform_engine)
    elseif(t STREQUAL "corvath_platform_ui")
      target_precompile_headers(${t} REUSE_FROM corvath_platform_render)
    elseif(t MATCHES "^tests_" AND TARGET corvath_pch_tests AND NOT libs MATCHES "corvath_server")
      target_precompile_headers(${t} REUSE_FROM corvath_pch_tests)
    elseif(count GREATER_EQUAL 3 OR t MATCHES "^corvath_platform_(engine|render)$")
      # (A header of its own costs more than it saves a target of one or two files;
      # the engine's and the renderer's are shared with the areas above.)
      set(headers ${CORVATH_PCH_HEADERS})
      if(libs MATCHES "GTest::|corvath_testsupport")
        list(APPEND headers ${CORVATH_PCH_TEST_HEADERS})
      endif()
      target_precompile_headers(${t} PRIVATE ${headers})
    endif()
  endforeach()
endfunction()
