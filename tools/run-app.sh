#!/usr/bin/env bash
# Sets up everything on a fresh Debian machine and starts the application on its embedded
# database, in the working directory ./work. vqcare makes what the working directory lacks: the
# win32 folder with the database driver and engine, the settings file vqcare.ini (with database
# credentials generated for this installation, readable by its owner only), the registry file and
# a demo database; running again keeps what is there.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh release
exec build/release/apps/vqcare --workdir "$PWD/work" "$@"
