#!/usr/bin/env bash
# mzreader-cli on novels that cannot be read: every subcommand that reads a novel says why in the
# reader's words, with the path, exits 1 and never waits on a FIFO or a device.
#   bash unreadable_test.sh CLI_PATH
set -u
cli="$1"
. "$(dirname "${BASH_SOURCE[0]}")/testlib.sh"

mkdir "$work/folder.txt"
mkfifo "$work/fifo.txt"
truncate -s 2G "$work/big.txt"  # sparse
printf 'x' >"$work/secret.txt"
chmod 000 "$work/secret.txt"
chmod 711 "$work"
ln -s /dev/zero "$work/zero.txt"

# check_unreadable NAME PATH REASON [RUNNER...]: toc, detect, page and find all refuse it, run
# through RUNNER when given.
check_unreadable() {
  local name="$1" path="$2" reason="$3"
  shift 3
  local command words err status
  for command in "toc" "detect" "page 0" "find X --item 0"; do
    read -r -a words <<<"$command"
    # A timeout stands for "blocked": a FIFO opened for reading waits for a writer for ever.
    err=$("$@" timeout 10 "$cli" "${words[0]}" "$path" "${words[@]:1}" 2>&1 >/dev/null)
    status=$?
    check "$name: $command status" 1 "$status"
    check "$name: $command message" "mzreader-cli: 无法打开小说 $path：$reason" \
      "$(printf '%s\n' "$err" | head -n 1)"
  done
}
check_unreadable "missing" "$work/none.txt" "文件不存在"
check_unreadable "folder" "$work/folder.txt" "是文件夹，不是文件"
check_unreadable "fifo" "$work/fifo.txt" "不是普通文件（管道或设备）"
check_unreadable "device" "/dev/zero" "不是普通文件（管道或设备）"
check_unreadable "link to a device" "$work/zero.txt" "不是普通文件（管道或设备）"
check_unreadable "2 GiB" "$work/big.txt" "文件太大"
if [ "$(id -u)" -eq 0 ]; then
  # Root reads everything: the case runs as nobody, with a copy of the CLI that nobody can reach
  # (the build folder may lie in a folder of mode 700).
  cp "$cli" "$work/mzreader-cli"
  chmod 755 "$work/mzreader-cli"
  cli="$work/mzreader-cli"
  check_unreadable "no permission" "$work/secret.txt" "没有读取权限" \
    setpriv --reuid=65534 --regid=65534 --clear-groups
else
  check_unreadable "no permission" "$work/secret.txt" "没有读取权限"
fi

[ $fail -eq 0 ] && echo "cli unreadable novels: all passed"
exit $fail
