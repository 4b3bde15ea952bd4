#!/bin/sh
echo "  [editor] the level editor ran with options: $*"
