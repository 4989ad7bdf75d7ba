#!/bin/sh
# Compiler launcher: objects go through ccache, precompiled headers never do. A cached
# header is handed to any checkout whose relative paths match (CCACHE_BASEDIR), and GCC
# can crash reading a header made for another tree; made fresh it costs a few seconds
# per target. Objects made with a header stay cacheable only when ccache may take
# __DATE__/__TIME__ and the header's own defines as they are.
ccache="$1"
shift
for arg in "$@"; do
  case "$arg" in
    c++-header | c-header) exec "$@" ;;
  esac
done
CCACHE_SLOPPINESS=pch_defines,time_macros exec "$ccache" "$@"
