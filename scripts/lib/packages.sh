# Sourced by the scripts: install_packages PURPOSE... installs the Debian packages listed in
# scripts/packages/PURPOSE.txt that are not installed yet, checking each package by name. A list
# with the line "# install: with recommends" takes the packages' recommended ones too.
packages_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../packages" && pwd)"

packages_of() { # PURPOSE: the package names of its list, one a line
    local list="$packages_dir/$1.txt"
    [[ -f "$list" ]] || { echo "packages: no list for purpose '$1' ($list)" >&2; return 2; }
    sed -e 's/#.*//' -e 's/[[:space:]]//g' "$list" | grep -v '^$'
}

package_installed() { # NAME or NAME:ARCH
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

install_packages() { # PURPOSE...
    local purpose p missing=() sudo_cmd="" recommends=(--no-install-recommends)
    for purpose in "$@"; do
        grep -qx '# install: with recommends' "$packages_dir/$purpose.txt" 2>/dev/null && recommends=()
        for p in $(packages_of "$purpose"); do
            package_installed "$p" || missing+=("$p")
        done
    done
    ((${#missing[@]})) || return 0
    [[ $(id -u) -ne 0 ]] && sudo_cmd="sudo"
    if printf '%s\n' "${missing[@]}" | grep -q ':i386$' &&
       ! dpkg --print-foreign-architectures | grep -qx i386; then
        $sudo_cmd dpkg --add-architecture i386
    fi
    echo "Installing (${*}): ${missing[*]}"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${recommends[@]}" "${missing[@]}"
    for p in "${missing[@]}"; do
        package_installed "$p" || { echo "packages: $p did not install" >&2; return 1; }
    done
}
