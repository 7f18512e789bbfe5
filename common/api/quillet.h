// Quillet.dll, the vault client's workflow images. It is loaded by path, never linked. Each function gives a handle
// that the caller destroys, or null.
#pragma once

#include <windows.h>

// In place of a size in pixels: that of a list's images at the screen's DPI.
inline constexpr int kDefaultStateIconSize = 0x8000;

// These numbers are served by the two PNG functions. The others are icon resources of the library.
constexpr bool IsPngStateId(int id) {
    return id >= 400 && id <= 950;
}

extern "C" {

HBITMAP LoadStateImageForDpi(const wchar_t* name, int size_class);
HICON LoadStateIconForDpi(const wchar_t* name, int size_class);

// An icon when `as_icon` is 1, else a bitmap.
HANDLE LoadStateIconImpl(int id, int as_icon, int size, int, int);
HBITMAP LoadStatePngImpl(int id, int size, int, int);
HICON LoadStatePngIconImpl(int id, int size, int, int);
}
