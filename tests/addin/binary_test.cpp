// What the built DLL asks of the loader and offers to it.
#include <windows.h>

#include <array>

#include <gtest/gtest.h>

#include "platform/base/file.h"
#include "platform/base/handle.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/com/error.h"
#include "sandbox/host/installation.h"

namespace {

struct Binary : testing::Test {
    // In a loaded module the addresses in the headers count from the module's base, and the module
    // handle is that base. So no file offsets need translating, and address 0 is the DOS header.
    template <class T>
    const T* At(DWORD address) const {
        return reinterpret_cast<const T*>(reinterpret_cast<const char*>(dll.Get()) + address);
    }

    template <class Function>
    Function& Export(const char* name) const {
        return com::Require(base::FindExport<Function>(dll.Get(), name));
    }

    base::Library dll{LoadLibraryW(base::JoinPath(sandbox::BinFolder(), L"KVTaskAddIn.dll").c_str())};
};

TEST_F(Binary, ImportsSystemLibrariesOnly) {
    const auto& header = At<IMAGE_NT_HEADERS>(At<IMAGE_DOS_HEADER>(0)->e_lfanew)->OptionalHeader;
    auto* import = At<IMAGE_IMPORT_DESCRIPTOR>(header.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress);
    // A descriptor without a name ends the table. If the first were the end already, the loop
    // below would pass without having tested anything.
    ASSERT_TRUE(import->Name);

    wchar_t system_folder[MAX_PATH] = {};
    GetSystemDirectoryW(system_folder, MAX_PATH);
    for (; import->Name; ++import) {
        const std::wstring name = base::Widen(At<char>(import->Name), CP_ACP);
        // A library that is merely installed beside the DLL fails here.
        EXPECT_TRUE(base::PathExists(base::JoinPath(system_folder, name))) << name;
    }
}

TEST_F(Binary, ExportsTheInlineMembersOfTheDpiHelper) {
    using Record = std::array<int, 9>;
    // Each field holds its own position counted from 1, so the number that an accessor returns
    // tells which field it read: 8 is the eighth.
    const Record source{1, 2, 3, 4, 5, 6, 7, 8, 9};
    Record copy{};
    // The members are called as plain functions that take the object's address as their first
    // argument. Copy assignment has to return its target as well as fill it.
    EXPECT_EQ(Export<Record*(Record*, const Record*)>("_ZN10CDPIHelperaSERKS_")(&copy, &source), &copy);
    EXPECT_EQ(copy, source);

    const std::pair<const char*, int> accessors[] = {
        {"_ZNK10CDPIHelper9getDPI_OSEv", 3},
        {"_ZNK10CDPIHelper12getSystemDPIEv", 3},
        {"_ZNK10CDPIHelper22getToolbarButtonSizeKVEv", 8},
        {"_ZNK10CDPIHelper23getToolbarButtonSizeExpEv", 9},
    };
    for (const auto& [name, field] : accessors) EXPECT_EQ(Export<int(const Record*)>(name)(&source), field) << name;
}

}  // namespace
