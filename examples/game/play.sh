#!/bin/sh
# A tiny "game": it shows which data files it finds, so the mod's files can be
# seen in place while it runs.
cd "$(dirname "$0")"
printf '  [game] started with %d option(s):' "$#"
for option in "$@"; do printf ' [%s]' "$option"; done
echo
echo "  [game] textures: $(cat data/textures.txt)"
if [ -f data/shaders.txt ]; then
  echo "  [game] shaders:  $(cat data/shaders.txt)"
else
  echo "  [game] shaders:  (none)"
fi
echo "  [game] config:   $(cat settings.ini)"
