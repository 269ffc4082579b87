#!/bin/sh
# The GL context is a layer of its own beside each window backend: no window
# file (win32_*, x11_*, wl_*) calls WGL, GLX or EGL itself; those calls live
# in wgl_*.cpp, glx_context.cpp and egl_context.cpp behind tw_wgl_*,
# tw_glx_* and tw_egl_* functions. Prints each call found and fails.
# Usage: context_calls.sh TOOLKIT_DIR
dir=${1:?usage: context_calls.sh TOOLKIT_DIR}
set -- "$dir"/win32_* "$dir"/x11_* "$dir"/wl_*
for file; do
  [ -f "$file" ] || { echo "no window files in $dir" >&2; exit 2; }
done
if grep -nE '(^|[^A-Za-z0-9_])(wgl|glX|egl)[A-Z][A-Za-z0-9_]*[[:space:]]*\(' "$@"; then
  echo "window files call the context layer's platform directly (above)" >&2
  exit 1
fi
echo "no WGL, GLX or EGL call in $# window files"
