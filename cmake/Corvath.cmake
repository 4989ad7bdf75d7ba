# corvath_library(<target> <dir> [DEPS <targets/libs>...])
# One static library from every .cpp below <dir>. Headers are included from
# the repository root: #include "platform/engine/GameObject.h".
function(corvath_library target dir)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${A_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${A_DEPS})
  endif()
endfunction()

# corvath_tests(<name> <dir> [SHARDS <n>] [LIBS <targets>...])
# One GoogleTest program from every .cpp below <dir>, registered with CTest as
# <n> shards (default 4): tests_<name>/<i> runs every n-th test of the program in
# one process. Each test still starts from a clean process state (TestMain resets
# the class-wide state before every test); a process per test cost more than most
# tests themselves. One test alone: tests_<name> --gtest_filter=Suite.Name.
function(corvath_tests name dir)
  cmake_parse_arguments(A "" "SHARDS" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  if(NOT A_SHARDS)
    set(A_SHARDS 4)
  endif()
  add_executable(tests_${name} ${srcs})
  target_link_libraries(tests_${name} PRIVATE ${A_LIBS} corvath_testsupport GTest::gmock GTest::gtest)
  math(EXPR last "${A_SHARDS} - 1")
  foreach(i RANGE ${last})
    add_test(NAME tests_${name}/${i} COMMAND tests_${name} --gtest_brief=1)
    set_tests_properties(tests_${name}/${i} PROPERTIES TIMEOUT 600
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${A_SHARDS};GTEST_SHARD_INDEX=${i}")
  endforeach()
endfunction()
