# Sourced by the web scripts: the environment Debian's emscripten needs.
# Debian's emcc finds its JavaScript tools (acorn and friends) among Debian's packaged node
# modules; without this an optimised link fails with "Cannot find module 'acorn'".
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# Debian's emscripten has a read-only system cache and no ports: nothing may be fetched.
export EM_FROZEN_CACHE=1
