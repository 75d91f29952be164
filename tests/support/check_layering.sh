#!/usr/bin/env bash
# engine/ includes neither toolkit/ nor game/; game/ never includes toolkit/.
set -u
root="$1"
bad=0
if grep -rnE '#include\s*"(toolkit|game)/' "$root/engine"; then echo "engine/ must not include toolkit/ or game/"; bad=1; fi
if grep -rnE '#include\s*"toolkit/' "$root/game"; then echo "game/ must not include toolkit/"; bad=1; fi
if grep -rnE '#include\s*"game/' "$root/toolkit"; then echo "toolkit/ must not include game/"; bad=1; fi
exit $bad
