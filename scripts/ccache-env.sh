# Sourced by the build scripts: the compiler cache, when it is installed.
# Paths under the repository's folder are hashed relative to it, so the
# compiler's command lines are alike wherever the checkout lies; the build
# folder is part of the hash (ccache's hash_dir, on for every compile with
# debug information), so a compile is reused only by the build folder it was
# made in. An object or precompiled header compiled in another checkout
# holds that checkout's absolute paths: a precompiled header taken over
# from another folder names its headers there, so the same headers are read
# again under their own names (classes defined twice), and the sanitizers'
# and exceptions' source paths of another folder change what the fuzz
# targets compare. Precompiled headers and __DATE__/__TIME__ need the two
# sloppiness options; a fresh clone's new file times must not turn the cache
# off either.
# Sets VESTORA_LAUNCHER to the CMake options that use it (empty without it).
VESTORA_LAUNCHER=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="$here"
  unset CCACHE_NOHASHDIR
  export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
  VESTORA_LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
