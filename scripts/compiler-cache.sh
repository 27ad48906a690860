# Sourced by the build scripts: compiles through ccache when it is there. Clones in other folders
# share its cache (paths taken relative to the checkout, the build folder left out of the key),
# so a second checkout of the same sources builds in a fraction of the time.
cache_launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
  cache_launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
