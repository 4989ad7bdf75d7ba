# Programs are linked with LLVM's lld when it is installed (tools/deps.sh installs it):
# a test program with the sanitizers links in under 2 seconds instead of 7 with GNU ld,
# and a change low in the tree relinks every program. CORVATH_LLD=OFF links with the
# compiler's default linker.
option(CORVATH_LLD "Link with lld when it is installed" ON)
if(CORVATH_LLD)
  find_program(CORVATH_LLD_PROGRAM ld.lld)
  if(CORVATH_LLD_PROGRAM)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
