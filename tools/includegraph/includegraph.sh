#!/usr/bin/env bash
# The include graph of src/ by folder: one line "FROM -> TO  (N)" for every folder whose files
# include N times headers of another. A folder is a top folder of src/ (GameItem, Scene, ...), a
# folder of the platform core (Platform/SpriteKit, ...) or a back-end (Platform/Backend/Sdl, ...).
#
# usage: includegraph.sh [--check] [SRC_DIR]
#   --check  also lists the edges that break the layers, and exits 1 when there is one:
#            game core (GameItem, Extension) to the screens, editor or app; sdk (SMSDK, Libs) to
#            anything above it; the platform core to a back-end or to the game; anything
#            but a back-end to a back-end's library.
set -euo pipefail
check=0
if [ "${1:-}" = "--check" ]; then check=1; shift; fi
src=${1:-"$(dirname "$0")/../../src"}
cd "$src"

edges=$(
  find . -type f \( -name '*.h' -o -name '*.cpp' \) -printf '%P\n' | sort |
  xargs grep -H '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' |
  awk '
    function folder(path,   p) {
      split(path, p, "/")
      if (p[1] == "Platform" && p[2] == "Backend") return p[1] "/" p[2] "/" p[3]
      if (p[1] == "Platform") return p[1] "/" p[2]
      return p[1]
    }
    function exists(path,   line) { return (getline line < path) >= 0 ? (close(path) || 1) : 0 }
    # The library of a system header, of those only the back-ends use; "" for any other.
    function library(h) {
      if (h ~ /^SDL/) return "sdl"
      if (h ~ /^imgui/) return "imgui"
      if (h ~ /^(box2d|curl|openssl|cairo)\//) { sub(/\/.*/, "", h); return h }
      if (h ~ /^cairo/) return "cairo"
      if (h ~ /^X11\//) return "x11"
      if (h ~ /^(png|zlib)\.h$/) { sub(/\.h$/, "", h); return h }
      if (h == "libdeflate.h") return "deflate"
      return ""
    }
    {
      file = substr($0, 1, index($0, ":") - 1)
      line = substr($0, index($0, ":") + 1)
      if (line ~ /^[[:space:]]*#[[:space:]]*include[[:space:]]*</) {
        inc = line; sub(/^[^<]*</, "", inc); sub(/>.*$/, "", inc)
        lib = library(inc)
        if (lib != "") count[folder(file) " -> <" lib ">"]++
        next
      }
      inc = line; sub(/^[^"]*"/, "", inc); sub(/".*$/, "", inc)
      # Includes are written from src/; one beside the file is resolved from its folder.
      if (!exists(inc)) {
        dir = file; sub(/\/[^\/]*$/, "", dir)
        if (!exists(dir "/" inc)) next
        inc = dir "/" inc
      }
      from = folder(file); to = folder(inc)
      if (from != to) count[from " -> " to]++
    }
    END { for (e in count) printf "%s  (%d)\n", e, count[e] }' | sort
)
printf '%s\n' "$edges"

[ $check -eq 1 ] || exit 0
bad=$(printf '%s\n' "$edges" | awk '{
  from = $1; to = $3
  game_core = (from == "GameItem" || from == "Extension")
  sdk = (from == "SMSDK" || from == "Libs")
  core = (from ~ /^Platform\// && from !~ /^Platform\/Backend\//)
  if (to ~ /^</ && from !~ /^Platform\/Backend\//) print
  else if (game_core && to ~ /^(Scene|Editor|App)$/) print
  else if (sdk && to ~ /^(GameItem|Extension|Scene|Editor|App)$/) print
  else if (core && (to ~ /^Platform\/Backend\// || to !~ /^Platform\//)) print
}')
if [ -n "$bad" ]; then
  printf '\nedges that break the layers:\n%s\n' "$bad" >&2
  exit 1
fi
