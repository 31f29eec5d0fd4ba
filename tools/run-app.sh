#!/usr/bin/env bash
# Sets up everything on a fresh Debian machine and starts the application on its embedded
# database, in the working directory ./work (created with its database when missing).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh release
if [[ -x build/release/apps/vqcare ]]; then
    exec build/release/apps/vqcare --workdir "$PWD/work" "$@"
fi
echo "The application executable is not built yet: only the runtime libraries and their tests exist."
