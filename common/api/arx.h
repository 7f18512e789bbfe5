// The vault's programming interface: what arx.idl declares, and what IDL cannot say.
#pragma once

#include <windows.h>

#include <ole2.h>

#include "common/api/arx_idl.h"

inline constexpr WORD kArxMajorVersion = 5;
inline constexpr WORD kArxMinorVersion = 23;

inline constexpr HRESULT kArxNoPermission = static_cast<HRESULT>(0x80040203);
inline constexpr HRESULT kArxFileAccessFailed = static_cast<HRESULT>(0x8004020B);
inline constexpr HRESULT kArxNameExists = static_cast<HRESULT>(0x8004020F);
inline constexpr HRESULT kArxFolderNotFound = static_cast<HRESULT>(0x80040211);
inline constexpr HRESULT kArxFileNotFound = static_cast<HRESULT>(0x80040213);

// The configuration whose card values hold for every configuration of a file.
inline constexpr wchar_t kArxAllConfigurations[] = L"@";

// The second argument of HandleCommand: the command's array of CommandDataItem, which a launch may replace.
using ArxCmdDataArray = SAFEARRAY**;

// The vault passes a window as the low 32 bits of its handle, which is all that Windows uses of it.
inline constexpr long kArxNoWindow = 0;

inline long ToArxWindow(HWND window) {
    return HandleToLong(window);
}

inline HWND FromArxWindow(long window) {
    return static_cast<HWND>(LongToHandle(window));
}

// The identifiers of the records that travel in arrays; widl leaves them out of its header.
// clang-format off
__CRT_UUID_DECL(CommandDataItem, 0xfb88a22a, 0x2a3e, 0x47f8, 0xaf, 0xa3, 0xc1, 0x7e, 0x2d, 0x39, 0x38, 0xec)
__CRT_UUID_DECL(SetupPageRecord, 0xcb01f40e, 0x6e7e, 0x4933, 0x8e, 0xb6, 0x3c, 0x86, 0xaf, 0x29, 0xd8, 0x09)
__CRT_UUID_DECL(MenuCommandRecord, 0xa4841b5b, 0x1673, 0x4536, 0x99, 0xd9, 0x2c, 0x4b, 0xf3, 0xea, 0x8b, 0xcd)
__CRT_UUID_DECL(TaskResultRecord, 0x911b5982, 0xa620, 0x462d, 0x92, 0x01, 0x71, 0x7a, 0xcb, 0x5e, 0x1d, 0x05)
__CRT_UUID_DECL(ArxItemRef, 0x97ef764a, 0x4f16, 0x41d8, 0x9c, 0xea, 0x1e, 0x2f, 0x80, 0x68, 0xb4, 0x10)
__CRT_UUID_DECL(BatchAddResult, 0x24647a0c, 0x8c02, 0x4163, 0x9d, 0x44, 0x5c, 0xef, 0xd3, 0x2f, 0xab, 0xa6)
__CRT_UUID_DECL(ListingColumnRecord, 0x77e4f41e, 0x72ff, 0x40b5, 0x91, 0x9f, 0x2d, 0x7b, 0x7e, 0x12, 0x9c, 0x35)
__CRT_UUID_DECL(FileListingRecord, 0x8871ecf7, 0xa003, 0x4262, 0x9e, 0xc1, 0xfe, 0x08, 0xda, 0x4d, 0x34, 0x22)
// clang-format on
