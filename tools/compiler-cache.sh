# Sourced by the build scripts: sets `launcher` to the CMake options that put ccache in front of the compilers
# when it is installed (empty otherwise), so rebuilds stay short. Compiles that take a precompiled header are
# cached too.
launcher=()
if command -v ccache >/dev/null 2>&1; then
    # Paths below the tree are hashed relative to it, and the build folder is left out of the hash of a compile
    # with line tables, so another checkout of the project shares the cache.
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
    export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
    export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
