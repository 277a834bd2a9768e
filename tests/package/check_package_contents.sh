#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
#
# The release packages hold exactly their files, and say what Debian needs:
# each .deb's file list and the .tar.gz's against the lists below (a file
# missing or one too many fails), the dependencies between the packages,
# the shlibs and symbols files, the library's exports (exactly the six
# functions, by check_binary.sh), and SHA256SUMS over every package.
# Usage: check_package_contents.sh PACKAGE_DIR VERSION LIBDIR CHECK_BINARY TOOL...
. "$(dirname "$0")/../prelude.sh"
dir=$1
version=$2
libdir=$3
check_binary=$4
shift 4
tools=("$@")
major=${version%%.*}

runtime=libphysiorate$major
deb() { echo "$dir/${1}_${version}_$(dpkg --print-architecture).deb"; }
tgz=$dir/physiorate-$version-Linux.tar.gz
for f in "$(deb "$runtime")" "$(deb libphysiorate-dev)" "$(deb physiorate-tools)" "$tgz"; do
  [ -f "$f" ] || { echo "missing package $f (run the release workflow: cmake --workflow --preset release)" >&2; exit 1; }
done

docs() { printf '%s\n' "share/doc/$1/changelog.gz" "share/doc/$1/copyright"; }
want_runtime() {
  printf '%s\n' "$libdir/libphysiorate.so.$major" "$libdir/libphysiorate.so.$version"
  docs "$runtime"
}
want_dev() {
  printf '%s\n' include/physiorate.h include/physiorate_version.h \
    "$libdir/libphysiorate.so" "$libdir/pkgconfig/physiorate.pc" \
    "$libdir/cmake/physiorate/physiorateConfig.cmake" \
    "$libdir/cmake/physiorate/physiorateConfigVersion.cmake" \
    "$libdir/cmake/physiorate/physiorateTargets.cmake" \
    "$libdir/cmake/physiorate/physiorateTargets-release.cmake"
  docs libphysiorate-dev
}
want_tools() {
  for t in "${tools[@]}"; do printf '%s\n' "bin/$t" "share/man/man1/$t.1.gz"; done
  docs physiorate-tools
}
# compare WHAT WANTED_FILE GOT_FILE
compare() {
  if ! diff -u "$2" "$3" >"$work/diff"; then
    say "$1 differs from what it should hold (- missing, + extra):"
    sed -n '3,$p' "$work/diff" | grep '^[-+]' >&2
  fi
}

# Files and links of each .deb, with the prefix usr/ taken off.
for pkg in "$runtime" libphysiorate-dev physiorate-tools; do
  dpkg-deb -c "$(deb "$pkg")" | awk '$1 !~ /^d/ {print $6}' |
    sed 's|^\./usr/||' | sort >"$work/$pkg.got"
done
want_runtime | sort >"$work/runtime.want"
want_dev | sort >"$work/dev.want"
want_tools | sort >"$work/tools.want"
compare "$runtime" "$work/runtime.want" "$work/$runtime.got"
compare libphysiorate-dev "$work/dev.want" "$work/libphysiorate-dev.got"
compare physiorate-tools "$work/tools.want" "$work/physiorate-tools.got"

# The .tar.gz is the whole installed tree: the three packages together.
tar -tzf "$tgz" | grep -v '/$' | sed "s|^physiorate-$version-Linux/||" | sort >"$work/tgz.got"
sort "$work/runtime.want" "$work/dev.want" "$work/tools.want" >"$work/tgz.want"
compare "$(basename "$tgz")" "$work/tgz.want" "$work/tgz.got"

# Dependencies: the development and tools packages need this very runtime.
for pkg in libphysiorate-dev physiorate-tools; do
  depends=$(dpkg-deb -f "$(deb "$pkg")" Depends)
  grep -qF "$runtime (= $version)" <<<"$depends" ||
    say "$pkg depends on '$depends', want $runtime (= $version) among them"
done

# shlibs and symbols of the runtime package; the symbols are the exports.
dpkg-deb -e "$(deb "$runtime")" "$work/control"
shlibs=$(cat "$work/control/shlibs")
[ "$shlibs" = "libphysiorate $major $runtime (>= $version)" ] ||
  say "shlibs is '$shlibs', want 'libphysiorate $major $runtime (>= $version)'"
grep -qx 'activate-noawait ldconfig' "$work/control/triggers" || say "no ldconfig trigger"
sed -n 's/^ \([^@]*\)@Base .*/\1/p' "$work/control/symbols" | sort >"$work/symbols"
dpkg-deb -x "$(deb "$runtime")" "$work/root"
lib=$work/root/usr/$libdir/libphysiorate.so.$version
nm -D --defined-only "$lib" | awk '{print $3}' | sort >"$work/exports"
compare "the symbols file" "$work/exports" "$work/symbols"
"$check_binary" "$lib" || say "the packaged library fails the binary checks"
sections=$(readelf -S "$lib")
if grep -q '\.symtab\|\.debug_' <<<"$sections"; then
  say "the packaged library is not stripped"
fi

# SHA256SUMS lists every package, and each sum is right.
(cd "$dir" && sha256sum --quiet -c SHA256SUMS) || say "SHA256SUMS does not match the packages"
listed=$(awk '{print $2}' "$dir/SHA256SUMS" | sort)
present=$(cd "$dir" && ls -1 ./*"$version"* | sed 's|^\./||' | sort)
[ "$listed" = "$present" ] || say "SHA256SUMS lists '$listed', the packages are '$present'"

finish "packages of $version: files, dependencies, shlibs, symbols, exports and SHA256SUMS as expected"
