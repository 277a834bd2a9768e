// SPDX-License-Identifier: MIT
// The DLL entry point.  Loading and unloading run no code of the library's
// own: the records are constant-initialised and nothing is released, so
// every process and thread attach and detach notification simply succeeds.
#include <windows.h>

// The loader finds it by name; declared here because no Windows header
// does, and the library builds with -Wmissing-declarations.
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved);

extern "C" BOOL WINAPI DllMain(HINSTANCE /*module*/, DWORD /*reason*/,
                               LPVOID /*reserved*/) {
  return TRUE;
}
