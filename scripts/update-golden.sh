#!/usr/bin/env bash
# Rewrites the golden pictures in tests/golden/ from the current code. Look at every
# changed picture (git diff --stat tests/golden) before committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh build
for suite in build/*_tests; do
    VELTRANE_UPDATE_GOLDEN=1 "$suite" --gtest_filter='*Golden*' --gtest_brief=1 >/dev/null
done
git status --short tests/golden
