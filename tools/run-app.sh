#!/usr/bin/env bash
# Sets up everything on a fresh Debian machine and starts the application on its embedded
# database, in the working directory ./work. The first run makes the working directory (its
# owner's alone): the win32 folder with the database driver and engine, the settings file
# vqcare.ini (with database credentials generated for this installation), the registry file and a
# demo database whose operator 0001 sets a password at the first login; running again keeps what
# is there. Arguments go to vqcare (--headless --login OPERATOR, --demo-shop; see the README).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh release
exec build/release/apps/vqcare --workdir "$PWD/work" "$@"
