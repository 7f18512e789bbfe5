#include <gmock/gmock.h>

#include "common/api/vault_client.h"
#include "engine/output_path_notice.h"
#include "platform/base/file.h"
#include "platform/com/get.h"
#include "sandbox/vault/notice_server.h"
#include "sandbox/vault/text_server/text_server.h"
#include "tests/support/scoped_registry.h"
#include "tests/support/vault_fixture.h"

namespace {

using testing::ElementsAre;

class SandboxVault : public VaultFixture {
protected:
    template <class Utility>
    com::Ptr<Utility> Open(ArxUtilityKind kind) {
        return com::As<Utility>(com::Get(vault, &IArxVault::OpenUtility, kind));
    }

    static RecordArray<ArxItemRef> RefTo(const sandbox::File& file) {
        auto items = RecordArray<ArxItemRef>::Create(1);
        items[0] = {file.id, file.folder_id};
        return items;
    }

    HRESULT CheckIn(const sandbox::File& file) {
        return com::Attempt([&] {
            const auto batch = Open<IArxBatchCheckIn>(ArxUtil_BatchCheckIn);
            com::Check(batch->AddItems(&vault, RefTo(file).Get()));
            com::Get(*batch, &IArxBatchCheckIn::Prepare, 0, 1, 0);
            return batch->Run(0, nullptr);
        });
    }

    bool IsReadOnly(const sandbox::File& file) {
        return GetFileAttributesW(Local(file.path).c_str()) & FILE_ATTRIBUTE_READONLY;
    }

    // Each row as "version flag name".
    std::vector<std::wstring> List(std::wstring_view path, long flags) {
        const auto listing = Open<IArxListing>(ArxUtil_FileListing);
        const com::Bstr request(L"\n#ArxCol_Name\n#ArxCol_ArxListRetFileFlag\n#ArxCol_AttachedVersion");
        RecordArray<ListingColumnRecord> columns;
        RecordArray<FileListingRecord> files;
        com::Check(listing->AddFile(com::Variant(Local(path)), 0, 0, nullptr, 1));
        com::Check(listing->CreateList(request, flags, columns.Receive(), 0));
        com::Check(listing->GetResults(files.Receive()));

        std::vector<std::wstring> rows;
        for (const FileListingRecord& file : files) {
            const auto values = RecordArray<BSTR>::Borrow(file.values.parray);
            rows.push_back(base::Join({values.begin(), values.end()}, L" "));
        }
        return rows;
    }
};

TEST_F(SandboxVault, RefusesChangesToAFileThatIsCheckedIn) {
    const sandbox::File& file = vault.Put({.path = L"A.pdf", .content = "old"});
    const long variable = vault.DefineVariable(L"Project");

    EXPECT_TRUE(IsReadOnly(file));
    EXPECT_EQ(CheckIn(file), sandbox::kNotCheckedOut);
    EXPECT_EQ(Open<IArxBatchCardUpdate>(ArxUtil_BatchCardUpdate)->SetValue(file.id, variable, {}, nullptr, 1),
              sandbox::kNotCheckedOut);
    EXPECT_EQ(Open<IArxReferenceBuilder>(ArxUtil_BatchReferences)->AddReferences(file.id, RefTo(file).Get()),
              sandbox::kNotCheckedOut);

    vault.CheckOut(file.id);
    EXPECT_FALSE(IsReadOnly(file));
    WriteLocal(file.path, "new");
    EXPECT_EQ(CheckIn(file), S_OK);
    EXPECT_TRUE(IsReadOnly(file));
    EXPECT_EQ(file.At(1).content, "old");
    EXPECT_EQ(file.At(2).content, "new");
}

TEST_F(SandboxVault, AnswersForEachFileOfABatch) {
    vault.Put({L"Old.pdf"});
    vault.Deny(sandbox::Right::kAdd, L"Closed");
    const auto batch = Open<IArxBatchAdd>(ArxUtil_BatchAdd);
    const auto add = [&](const std::wstring& path, const std::wstring& folder) {
        return batch->AddFile(com::Bstr(path), com::Bstr(folder), 0, 0, 1);
    };
    EXPECT_EQ(add(WriteLocal(L"Out\\New.pdf"), Local(L"Out")), S_OK);
    EXPECT_EQ(add(Local(L"old.PDF"), vault.Root()), S_OK);
    EXPECT_EQ(add(WriteLocal(L"Closed\\New.pdf"), Local(L"Closed")), S_OK);
    EXPECT_EQ(add(Local(L"Missing.pdf"), vault.Root()), kArxFileNotFound);
    EXPECT_EQ(add(WriteLocal(temp / L"Vault2\\New.pdf"), temp / L"Vault2"), E_INVALIDARG);

    RecordArray<BatchAddResult> results;
    long count = 3;
    ASSERT_EQ(batch->Commit(0, results.Receive(), 0, 0, &count), S_OK);
    EXPECT_EQ(results[1].result, kArxNameExists);
    EXPECT_EQ(results[2].result, kArxNoPermission);
    const sandbox::File& added = vault.FileOf(results[0].document_id, results[0].folder_id);
    EXPECT_EQ(CheckIn(added), S_OK);
    EXPECT_EQ(added.version, 1);
}

TEST_F(SandboxVault, FollowsReferencesAsBuiltOrLatestAndOutOfACircle) {
    vault.Put({.path = L"P.kvpprt", .references = {{L"A.kvpasm"}}, .content = "first"});
    const sandbox::File& assembly = vault.Put({.path = L"A.kvpasm", .references = {{L"P.kvpprt"}}});
    vault.Put({.path = L"D.kvpdrw", .references = {{L"P.kvpprt"}}});
    vault.Put({.path = L"P.kvpprt", .content = "second"});

    EXPECT_THAT(List(L"A.kvpasm", 14), ElementsAre(L"1 0 A.kvpasm", L"2 0 P.kvpprt", L"1 1 D.kvpdrw"));
    EXPECT_THAT(List(L"A.kvpasm", 30), ElementsAre(L"1 0 A.kvpasm", L"1 0 P.kvpprt", L"1 0 A.kvpasm", L"1 1 D.kvpdrw"));

    for (const bool as_built : {true, false}) {
        const auto getter = Open<IArxReferenceListing>(ArxUtil_ReferenceListing);
        com::Check(getter->AddFile(&vault, assembly.id, assembly.folder_id, com::Variant(0)));
        com::Check(getter->Prepare(0, as_built));
        com::Check(getter->Run(0, 0));
        EXPECT_EQ(base::ReadBytes(Local(L"P.kvpprt")), as_built ? "first" : "second");
    }
}

TEST_F(SandboxVault, FailsTheChosenCallAndCountsWhatIsHeld) {
    vault.calls.Fail({.at = "vault", .call = 2});
    vault.calls.Fail({.at = "IArxTaskInstance::WriteValue", .result = E_ABORT, .subject = L"B"});
    com::Bstr text;
    EXPECT_EQ(vault.GetRootPath(text.Put()), S_OK);
    EXPECT_EQ(instance.WriteValue(com::Bstr(L"A"), com::Variant(1)), S_OK);
    EXPECT_EQ(instance.WriteValue(com::Bstr(L"B"), com::Variant(1)), E_ABORT);
    EXPECT_EQ(vault.GetVaultName(text.Put()), E_FAIL);
    EXPECT_EQ(instance.Text(L"B"), std::nullopt);

    const auto batch = Open<IArxBatchAdd>(ArxUtil_BatchAdd);
    const com::Ptr<IArxTask> task = &instance;
    EXPECT_EQ(vault.calls.Count("vault"), 3);
    EXPECT_EQ(vault.LiveObjects(), 2);
}

TEST_F(SandboxVault, TakesOverThePageRecordsWhateverItAnswers) {
    for (const HRESULT answer : {S_OK, E_FAIL}) {
        if (FAILED(answer)) vault.calls.Fail({"IArxTaskSetup::SetPages"});
        auto pages = RecordArray<SetupPageRecord>::Create(1);
        pages[0] = {com::NewBstr(L"Page"), ToArxWindow(GetDesktopWindow()), com::Ptr(instance.Identity()).Detach()};
        EXPECT_EQ(setup.SetPages(pages.Detach()), answer);
        setup.pages.clear();
        EXPECT_EQ(vault.LiveObjects(), 0);
    }
}

TEST_F(SandboxVault, MissesNoNoticeOfABurst) {
    const sandbox::NoticeServer server;
    const std::vector<std::wstring> paths(50, L"C:\\Out.pdf");
    for (const std::wstring& path : paths) NotifyOutputPath(1, path);
    EXPECT_EQ(server.Paths(), paths);
}

TEST_F(SandboxVault, ServesTextsFromAFile) {
    com::Ptr<IArxTextServer> server;
    com::Check(CoCreateInstance(CLSID_ArxTextServer, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(server.Put())));
    ASSERT_EQ(server->SelectModule(com::Bstr(L"KORVANE VTX"), com::Bstr(L"Module")), S_OK);
    EXPECT_EQ(com::Get(*server, &IArxTextServer::GetText, 5, com::Bstr(L"Section")), L"");

    const ScopedRegistryValue file(HKEY_LOCAL_MACHINE, kVaultClientKey, sandbox::kTextFileValue,
                                   base::RegistryValue::Text(WriteLocal(L"texts", "Module/Section/5=Fünf")));
    EXPECT_EQ(com::Get(*server, &IArxTextServer::GetText, 5, com::Bstr(L"Section")), L"Fünf");
}

}  // namespace
