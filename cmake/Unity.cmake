# Batched (unity) compiles for optimised builds. The sources of a library are compiled
# a few at a time, each batch one translation unit that includes them in turn: the
# precompiled header is read, the JSON library's templates are instantiated and the
# inline code of our headers is generated once per batch instead of once per file.
# A clean optimised build takes about half the processor time.
#
# Every source keeps a few names to itself in an anonymous namespace: its `State`,
# `S()` and the `kReset` registrar of its class state. In a batch each source's get
# the source's number (the macros below), so several can share a batch. Other names a
# source defines for itself must differ from those of the other sources of its
# batch: tools/unity_check.py (the unity_check test) says which meet, in debug builds
# too. Rename one, or mark a source SKIP_UNITY_BUILD_INCLUSION to compile it alone.
#
# Debug builds (./test) compile each file on its own, so a change rebuilds one file;
# CORVATH_UNITY=OFF does the same for optimised builds.
option(CORVATH_UNITY "Compile optimised builds in batches of sources" ON)
set(CORVATH_UNITY_BATCH 8 CACHE STRING "Sources per batch of a unity build")

# Writes the batches of <target> and, with apply, compiles them in place of its
# sources; each batch also goes to the list of batches (unity-batches.txt) that
# tools/unity_check.py checks in every build. Sources with their own compile
# definitions or options, those marked SKIP_UNITY_BUILD_INCLUSION and those with a
# using-directive of their own (below) are compiled on their own.
function(_corvath_unity target apply)
  get_target_property(srcs ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(bin ${target} BINARY_DIR)
  set(batchable)
  foreach(src ${srcs})
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(path ${src} ABSOLUTE BASE_DIR ${dir})
    get_source_file_property(defs ${path} TARGET_DIRECTORY ${target} COMPILE_DEFINITIONS)
    get_source_file_property(opts ${path} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
    get_source_file_property(generated ${path} TARGET_DIRECTORY ${target} GENERATED)
    if(defs OR opts OR generated)
      continue()
    endif()
    get_source_file_property(skip ${path} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    if(skip)
      continue()
    endif()
    # A using-directive at file level other than the engine's opens its namespace for
    # the rest of the batch, where it meets the next source's names of the same kind.
    file(STRINGS ${path} directives REGEX "^using namespace ")
    list(FILTER directives EXCLUDE REGEX "^using namespace platform;")
    if(directives)
      continue()
    endif()
    list(APPEND batchable ${path})
  endforeach()
  list(SORT batchable)
  list(LENGTH batchable count)
  if(count LESS 2)
    return()
  endif()
  # Batches of about the same size: 9 sources at 8 a batch make two of 5 and 4. A
  # target may ask for smaller ones (its CORVATH_UNITY_BATCH property).
  get_target_property(size ${target} CORVATH_UNITY_BATCH)
  if(NOT size)
    set(size ${CORVATH_UNITY_BATCH})
  endif()
  math(EXPR batches "(${count} + ${size} - 1) / ${size}")
  set(index 0)
  set(unity_srcs)
  foreach(b RANGE 1 ${batches})
    math(EXPR end "${count} * ${b} / ${batches}")
    set(text "// Made by cmake/Unity.cmake: one batch of ${target}'s sources.\n")
    set(listed "${target}_${b}:")
    while(index LESS end)
      list(GET batchable ${index} path)
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${path})
      string(APPEND listed " ${rel}")
      math(EXPR n "${index} + 1")
      string(APPEND text
        "#define State CorvathUnityState${n}\n"
        "#define S(...) CorvathUnityS${n}(__VA_ARGS__)\n"
        "#define kReset CorvathUnityReset${n}\n"
        "#include \"${rel}\"\n"
        "#undef State\n#undef S\n#undef kReset\n")
      math(EXPR index "${index} + 1")
    endwhile()
    set_property(GLOBAL APPEND_STRING PROPERTY CORVATH_UNITY_BATCHES "${listed}\n")
    if(NOT apply)
      continue()
    endif()
    set(out ${bin}/unity/${target}_${b}.cpp)
    # Rewritten only when it changes, so a new configure rebuilds nothing.
    file(CONFIGURE OUTPUT ${out} CONTENT "${text}" @ONLY)
    list(APPEND unity_srcs ${out})
  endforeach()
  if(NOT apply)
    return()
  endif()
  set_source_files_properties(${batchable} TARGET_DIRECTORY ${target}
    PROPERTIES HEADER_FILE_ONLY ON)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # In a batch every source is an included file, and GCC then takes a coroutine's
    # frame that holds a file-local type for a header's type that should not. And it
    # inlines across the sources of a batch, where GCC 12's known false positives of
    # these two bounds warnings appear (a shop chest's price by a checked index); the
    # precompiled-header builds turn them off already (cmake/Precompiled.cmake).
    set_source_files_properties(${unity_srcs} TARGET_DIRECTORY ${target}
      PROPERTIES COMPILE_OPTIONS "-Wno-subobject-linkage;-Wno-array-bounds;-Wno-stringop-overflow")
  endif()
  target_sources(${target} PRIVATE ${unity_srcs})
endfunction()

# Batches the libraries and programs the game is made of, and the backend's library
# (the tests, benchmarks and fuzzers compile file by file). Called once, after every folder is
# added.
function(corvath_unity_all)
  set(apply ON)
  if(NOT CORVATH_UNITY OR CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(apply OFF)
  endif()
  set(targets corvath corvath_server)
  foreach(area engine crypto storage http physics input render anim audio ui services)
    list(APPEND targets corvath_platform_${area})
  endforeach()
  foreach(sub IN LISTS CORVATH_GAME_LIBS)
    list(APPEND targets corvath_${sub})
  endforeach()
  foreach(t ${targets})
    if(TARGET ${t})
      get_target_property(type ${t} TYPE)
      if(type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
        _corvath_unity(${t} ${apply})
      endif()
    endif()
  endforeach()
  get_property(batches GLOBAL PROPERTY CORVATH_UNITY_BATCHES)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/unity-batches.txt CONTENT "${batches}" @ONLY)
endfunction()
