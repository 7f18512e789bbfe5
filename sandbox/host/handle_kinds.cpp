#include "sandbox/host/handle_kinds.h"

#include <windows.h>

#include <winternl.h>

#include "platform/base/handle.h"

namespace sandbox {
namespace {

constexpr int kObjectTypeInformation = 2;

}  // namespace

std::map<std::wstring, int> HandlesByKind() {
    const auto query = base::FindExport<NTSTATUS WINAPI(HANDLE, int, void*, ULONG, ULONG*)>(
        GetModuleHandleW(L"ntdll.dll"), "NtQueryObject");
    std::map<std::wstring, int> kinds;
    // The system counts no handles for a process under Wine, but it hands them out in steps of 4 from the lowest.
    for (uintptr_t value = 4; value < 0x10000; value += 4) {
        const auto handle = reinterpret_cast<HANDLE>(value);
        DWORD flags = 0;
        if (!GetHandleInformation(handle, &flags)) continue;
        alignas(UNICODE_STRING) char buffer[1024] = {};
        ULONG size = 0;
        const auto* name = reinterpret_cast<const UNICODE_STRING*>(buffer);
        const bool named = query && query(handle, kObjectTypeInformation, buffer, sizeof buffer, &size) == 0;
        ++kinds[named ? std::wstring(name->Buffer, name->Length / sizeof(wchar_t)) : L"?"];
    }
    return kinds;
}

}  // namespace sandbox
