// The built DLL, as COM and the vault meet it.
#include <gmock/gmock.h>

#include "common/api/arx.h"
#include "platform/base/file.h"
#include "platform/base/handle.h"
#include "platform/base/path.h"
#include "platform/com/get.h"
#include "platform/com/guid.h"
#include "platform/com/object.h"
#include "resources/add_in_idl.h"
#include "sandbox/host/installation.h"
#include "tests/support/scoped_registry.h"
#include "tests/support/temp_folder.h"

namespace {

// COM finds the DLL through the registry, where the first test below leaves it registered. A
// failure is thrown, which is how CanBeAggregated gets hold of the error code.
template <class Interface>
com::Ptr<Interface> CreateAddIn(IUnknown* outer = nullptr) {
    com::Ptr<Interface> object;
    com::Check(CoCreateInstance(CLSID_KVTaskAddIn, outer, CLSCTX_INPROC_SERVER, __uuidof(Interface), object.PutVoid()));
    return object;
}

// This does not load the DLL. It has to be in the process already through an earlier creation, and
// COM keeps it loaded after the last object is released, so the question can still be put then.
HRESULT CanUnloadNow() {
    return com::Require(base::FindExport<HRESULT WINAPI()>(GetModuleHandleW(L"KVTaskAddIn.dll"), "DllCanUnloadNow"))();
}

// Taken by value because CreateProcessW may write to the command line it is given.
DWORD ExitCodeOf(std::wstring command_line) {
    STARTUPINFOW startup{.cb = sizeof startup};
    PROCESS_INFORMATION started;
    com::CheckWin32(
        CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started));
    const base::Handle process(started.hProcess), thread(started.hThread);
    WaitForSingleObject(process.Get(), INFINITE);
    DWORD exit_code = 0;
    GetExitCodeProcess(process.Get(), &exit_code);
    return exit_code;
}

struct Hooks final : com::Object<IArxCommandHooks> {
    STDMETHODIMP RegisterHook(ArxCmdType type, LONG) noexcept override {
        types.push_back(type);
        return E_FAIL;  // A refused hook must not cost the later ones.
    }

    std::vector<int> types;
};

TEST(ComServer, RegistersAndUnregistersWithTheSystemsTool) {
    const std::wstring dll = L" \"" + base::JoinPath(sandbox::BinFolder(), L"KVTaskAddIn.dll") + L"\"";
    const std::wstring class_key = L"CLSID\\" + com::GuidText(CLSID_KVTaskAddIn);
    const TempFolder temp;
    base::WriteBytes(temp / L"create.vbs",
                     "On Error Resume Next\r\nSet a = CreateObject(\"KVTaskAddIn.KVTaskAddIn\")\r\n"
                     "If Err.Number = 0 Then WScript.Quit 7\r\n");
    // The script runs in a process of its own and so depends on the registration alone. It quits
    // with 7 only when CreateObject raised no error; otherwise it runs to its end and the exit
    // code is another.
    const auto script_creates_it = [&] { return ExitCodeOf(L"cscript \"" + temp / L"create.vbs" + L"\"") == 7; };

    // Unregistering first makes the outcome independent of what the machine had registered before.
    // The silent switch keeps the tool from waiting behind a message box.
    ASSERT_EQ(ExitCodeOf(L"regsvr32 /s /u" + dll), 0u);
    for (const std::wstring& key : {class_key, {L"KVTaskAddIn.KVTaskAddIn"}, {L"KVTaskAddIn.KVTaskAddIn.1"}}) {
        EXPECT_FALSE(RegistryKeyExists(HKEY_CLASSES_ROOT, key)) << key;
    }
    EXPECT_FALSE(script_creates_it());

    ASSERT_EQ(ExitCodeOf(L"regsvr32 /s" + dll), 0u);
    EXPECT_TRUE(script_creates_it());
    // With this model the object is created directly in the caller's apartment, be it
    // single-threaded or multithreaded.
    EXPECT_EQ(base::ReadRegistryValue(HKEY_CLASSES_ROOT, class_key + L"\\InprocServer32", L"ThreadingModel"),
              base::RegistryValue::Text(L"Both"));
    EXPECT_EQ(base::ReadRegistryValue(HKEY_CLASSES_ROOT, class_key + L"\\TypeLib", nullptr),
              base::RegistryValue::Text(com::GuidText(LIBID_KVTaskAddInLib)));
}

TEST(ComServer, DescribesItselfAndHooksSixCommands) {
    const auto add_in = CreateAddIn<IArxAddIn5>();
    const auto hooks = com::Make<Hooks>();
    AddInInfoRecord info{};
    EXPECT_EQ(add_in->DescribeAddIn(nullptr, nullptr, hooks.Get()), E_POINTER);
    EXPECT_EQ(add_in->DescribeAddIn(&info, nullptr, nullptr), E_POINTER);
    // The refused calls must have left the record alone, which can only be seen before the
    // successful call fills it.
    EXPECT_EQ(com::View(info.name), L"");

    ASSERT_EQ(add_in->DescribeAddIn(&info, nullptr, hooks.Get()), S_OK);
    // The order counts, with 43 last. As Hooks refuses each one with E_FAIL, six entries and the
    // S_OK above also show that a refusal neither ends the registration nor fails the description.
    EXPECT_THAT(hooks->types, testing::ElementsAre(40, 41, 42, 44, 45, 43));
    EXPECT_EQ(com::View(info.name), L"KORVANE Task Add-in");
    EXPECT_EQ(com::View(info.description), L"Add-in used to run custom KORVANE macros\r\nVersion 28, SP0, Build 5028");
    EXPECT_EQ(std::tie(info.version, info.vault_major_version, info.vault_minor_version), std::tuple(28005028, 28, 0));
}

TEST(ComServer, StaysLoadedWhileAnObjectOrALockLives) {
    auto add_in = CreateAddIn<IDispatch>();
    EXPECT_EQ(CanUnloadNow(), S_FALSE);
    const auto type = com::Get(*add_in, &IDispatch::GetTypeInfo, 0, LOCALE_NEUTRAL);
    com::Bstr name;
    type->GetDocumentation(MEMBERID_NIL, name.Put(), nullptr, nullptr, nullptr);
    EXPECT_EQ(name.Text(), L"IKVTaskAddIn");
    add_in.Reset();
    // The type information is still held here, so it must not count among the objects that keep
    // the DLL loaded.
    EXPECT_EQ(CanUnloadNow(), S_OK);

    // The lock is taken through one factory and given back through another, so it has to be
    // counted for the whole DLL. TRUE must come first: it leaves the DLL locked with no object
    // alive, and FALSE undoes that.
    for (const BOOL lock : {TRUE, FALSE}) {
        com::Ptr<IClassFactory> factory;
        com::Check(
            CoGetClassObject(CLSID_KVTaskAddIn, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, factory.PutVoid()));
        factory->LockServer(lock);
        factory.Reset();
        EXPECT_EQ(CanUnloadNow(), lock ? S_FALSE : S_OK);
    }
}

TEST(ComServer, CanBeAggregated) {
    const auto outer = com::Make<Hooks>();
    // Under COM's rules, an object created as part of another may at first be asked for IUnknown
    // only.
    EXPECT_EQ(com::Attempt([&] { CreateAddIn<IArxAddIn5>(outer.Get()); }), CLASS_E_NOAGGREGATION);

    auto inner = CreateAddIn<IUnknown>(outer.Get());
    // An ordinary interface of the inner object passes identity queries on to the outer one. The
    // inner IUnknown got at creation is the exception and answers for itself, as it controls the
    // inner object's lifetime.
    EXPECT_EQ(com::As<IUnknown>(com::As<IArxAddIn5>(inner)).Get(), outer->Identity());
    EXPECT_EQ(com::As<IUnknown>(inner), inner);
    inner.Reset();
    EXPECT_EQ(CanUnloadNow(), S_OK);
}

}  // namespace
