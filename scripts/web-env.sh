# Sourced by the web scripts: the environment Debian's emscripten needs, and the node that runs
# the headless web build.
# Debian's emcc finds its JavaScript tools (acorn and friends) among Debian's packaged node
# modules; without this an optimised link fails with "Cannot find module 'acorn'".
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# Debian's emscripten has a read-only system cache and no ports: nothing may be fetched.
export EM_FROZEN_CACHE=1
# The node that runs the headless build: SP_NODE, else the first on PATH. Since node 18 the
# page's loader sees a global fetch and tries it on a file path; turning it off sends it to the
# file system instead.
SP_NODE="${SP_NODE:-$(command -v node || command -v nodejs || true)}"
sp_node_flags=()
if [ -n "$SP_NODE" ] && "$SP_NODE" --no-experimental-fetch -e 0 >/dev/null 2>&1; then
  sp_node_flags=(--no-experimental-fetch)
fi
