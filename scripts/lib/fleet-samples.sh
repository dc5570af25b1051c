# The samples for fleet engines (tools/fleet/) as the package holds them.
# Sourced by scripts/package-windows and scripts/stage-module.

fleet_samples_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tools/fleet" && pwd)

# write_fleet_samples DEST: the batch files and the sample list in DEST, GBK
# with CR LF line ends, as cmd.exe and qvxctl read them.
write_fleet_samples() {
    local dest=$1 sample
    mkdir -p "$dest"
    for sample in "$fleet_samples_dir"/*.cmd "$fleet_samples_dir"/plugins.txt; do
        sed 's/$/\r/' "$sample" | iconv -f UTF-8 -t CP936 >"$dest/$(basename "$sample")"
    done
}
