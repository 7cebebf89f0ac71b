# Sourced: whether the kernel hands 32-bit Linux programs to qemu-i386 (a
# binfmt_misc handler of ours, flag F: the emulator is opened when the handler
# is registered, so it serves inside any mount namespace). This kernel cannot
# start them itself; Wine's 32-bit loader is one, and every 32-bit program that
# Wine starts (wineboot's services, an installer's children) needs the handler.
# Registering needs root: sudo where the caller is not.
i386_sudo=()
[ "$(id -u)" -eq 0 ] || i386_sudo=(sudo)
i386_binfmt=/proc/sys/fs/binfmt_misc
i386_handler=$i386_binfmt/marrow-i386

i386_handed_to_qemu() {
  [ -e "$i386_handler" ]
}

hand_i386_to_qemu() {
  [ -e "$i386_binfmt/register" ] || "${i386_sudo[@]}" mount -t binfmt_misc binfmt_misc "$i386_binfmt"
  i386_handed_to_qemu && return
  local qemu elf mask
  qemu=$(command -v qemu-i386) || { echo "qemu-i386 is not installed" >&2; return 1; }
  elf='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  printf '%s' ":marrow-i386:M::$elf:$mask:$qemu:F" | "${i386_sudo[@]}" tee "$i386_binfmt/register" >/dev/null
}

stop_handing_i386() {
  if i386_handed_to_qemu; then echo -1 | "${i386_sudo[@]}" tee "$i386_handler" >/dev/null; fi
}
