# Sourced by the build scripts: the compiler cache, when it is installed.
# Paths under the repository's folder are hashed relative to it, and the
# build folder is left out of the hash, so a clone in another folder (CI's
# clean clone) reuses what the developer's own build compiled.  Precompiled
# headers and __DATE__/__TIME__ need the two sloppiness options; a fresh
# clone's new file times must not turn the cache off either.
# Sets VESTORA_LAUNCHER to the CMake options that use it (empty without it).
VESTORA_LAUNCHER=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="$here"
  export CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
  VESTORA_LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
