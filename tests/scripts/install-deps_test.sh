#!/bin/sh
# The install step as accounts that can and cannot install, with stand-ins for
# dpkg-query, id, sudo and apt-get on PATH, so that nothing is ever installed:
# each case is a row of who runs it and what must come of it.
script="$1/scripts/install-deps"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# One row: what runs it, and the exit status, a text it must print ("" for any,
# "(silent)" for none) and the apt-get calls that must follow ("" for none).
row() {
  what=$1 uid=$2 sudo=$3 missing=$4 status=$5 text=$6 calls=$7
  bin="$work/bin" && rm -rf "$bin" && mkdir -p "$bin"
  for tool in grep env; do ln -s "$(command -v $tool)" "$bin/$tool"; done
  printf '#!/bin/sh\nexit 0\n' >"$bin/true"
  printf '#!/bin/sh\necho %s\n' "$uid" >"$bin/id"
  # Installed unless listed as missing.
  printf '#!/bin/sh\ncase " %s " in *" $3 "*) exit 1;; esac\nprintf "install ok installed"\n' \
    "$missing" >"$bin/dpkg-query"
  printf '#!/bin/sh\necho "apt-get $*" >>"%s/calls"\n' "$work" >"$bin/apt-get"
  case $sudo in
    none) ;;
    password) printf '#!/bin/sh\necho "sudo: a password is required" >&2\nexit 1\n' >"$bin/sudo" ;;
    free) printf '#!/bin/sh\n[ "$1" = -n ] && shift\nexec "$@"\n' >"$bin/sudo" ;;
  esac
  chmod +x "$bin"/*
  rm -f "$work/calls"
  out=$(PATH="$bin" /bin/sh "$script" </dev/null 2>&1)
  got=$?
  calls_got=$(cat "$work/calls" 2>/dev/null | tr '\n' ';')
  case $text in
    "") said=yes ;;
    "(silent)") [ -z "$out" ] && said=yes || said=no ;;
    *) printf '%s' "$out" | grep -qF "$text" && said=yes || said=no ;;
  esac
  if [ "$got" -ne "$status" ] || [ "$calls_got" != "$calls" ] || [ "$said" = no ]; then
    echo "FAILED: $what: exit $got, apt-get calls '$calls_got', said:"
    echo "$out"
    failed=$((failed + 1))
  fi
}

need="qt6-base-dev libgtest-dev"
row "an account without sudo" 1000 none "$need" 1 \
  "Run this once as root, then start again:
  apt-get install qt6-base-dev libgtest-dev" ""
row "sudo that asks for a password, no terminal" 1000 password "$need" 1 \
  "sudo needs a password and there is no terminal" ""
row "sudo without a password" 1000 free "$need" 0 "Installing as root: qt6-base-dev libgtest-dev" \
  "apt-get update -qq;apt-get install -y -qq qt6-base-dev libgtest-dev;"
row "root" 0 none "$need" 0 "" "apt-get update -qq;apt-get install -y -qq qt6-base-dev libgtest-dev;"
row "nothing missing, an account without sudo" 1000 none "" 0 "(silent)" ""
[ "$failed" -eq 0 ] || exit 1
echo "install-deps: every row as expected"
