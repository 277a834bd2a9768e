/* SPDX-License-Identifier: MIT */
/*
 * Memory layout of the test programs and of the example: the smallest of
 * the emulated machines sets the sizes (the micro:bit's nRF51, 256 KiB of
 * flash at 0 and 16 KiB of RAM at 0x20000000); the MPS2 boards have more
 * memory at the same addresses, so one image layout runs on all of them.
 * Initialised data is copied from flash by the start-up code; the stack
 * takes the top of RAM and grows down towards the zeroed data.
 *
 * What it does not do: it keeps no section for constructor tables.  The
 * library has none, and the ASSERTs below fail the link if anything
 * brings one in.
 */
ENTRY(reset_handler)

MEMORY
{
  FLASH (rx) : ORIGIN = 0x00000000, LENGTH = 256K
  RAM (rwx)  : ORIGIN = 0x20000000, LENGTH = 16K
}

STACK_SIZE = 4K;

SECTIONS
{
  .text :
  {
    KEEP(*(.vectors))
    *(.text .text.*)
    *(.rodata .rodata.*)
    . = ALIGN(4);
  } > FLASH

  .ARM.exidx :
  {
    *(.ARM.exidx* .gnu.linkonce.armexidx.*)
  } > FLASH

  .init_array (NOLOAD) : { *(.preinit_array* .init_array* .fini_array* .ctors* .dtors*) } > RAM
  ASSERT(SIZEOF(.init_array) == 0, "a constructor or destructor table was linked in")

  .data :
  {
    . = ALIGN(4);
    data_start = .;
    *(.data .data.*)
    . = ALIGN(4);
    data_end = .;
  } > RAM AT > FLASH
  data_load = LOADADDR(.data);

  .bss (NOLOAD) :
  {
    . = ALIGN(4);
    bss_start = .;
    *(.bss .bss.* COMMON)
    . = ALIGN(4);
    bss_end = .;
  } > RAM

  stack_top = ORIGIN(RAM) + LENGTH(RAM);
  stack_limit = stack_top - STACK_SIZE;
  ASSERT(bss_end <= stack_limit, "the data leave no room for the stack")
}
