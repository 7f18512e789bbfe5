#include "common/api/record_array.h"

#include <gtest/gtest.h>

#include "common/api/com_error.h"
#include "platform/com/bstr.h"
#include "platform/com/get.h"
#include "platform/com/object.h"

namespace {

template <class Record>
void ExpectLibraryAgreesOn(const wchar_t* name) {
    const auto records = RecordArray<Record>::Create(1);
    com::Ptr<IRecordInfo> info;
    com::Check(SafeArrayGetRecordInfo(records.Get(), info.Put()));
    EXPECT_EQ(com::Get(*info, &IRecordInfo::GetName), name);
    EXPECT_EQ(com::Get(*info, &IRecordInfo::GetSize), sizeof(Record)) << name;
}

template <class Body>
std::wstring DescriptionThrownBy(Body body) {
    EXPECT_TRUE(FAILED(com::Boundary(body)));
    com::Ptr<IErrorInfo> info;
    GetErrorInfo(0, info.Put());
    return com::Get(*info, &IErrorInfo::GetDescription);
}

TEST(RecordArray, TypeLibraryAgreesWithEveryRecord) {
    ExpectLibraryAgreesOn<CommandDataItem>(L"CommandDataItem");
    ExpectLibraryAgreesOn<SetupPageRecord>(L"SetupPageRecord");
    ExpectLibraryAgreesOn<MenuCommandRecord>(L"MenuCommandRecord");
    ExpectLibraryAgreesOn<TaskResultRecord>(L"TaskResultRecord");
    ExpectLibraryAgreesOn<ArxItemRef>(L"ArxItemRef");
    ExpectLibraryAgreesOn<BatchAddResult>(L"BatchAddResult");
    ExpectLibraryAgreesOn<ListingColumnRecord>(L"ListingColumnRecord");
    ExpectLibraryAgreesOn<FileListingRecord>(L"FileListingRecord");
}

TEST(RecordArray, DestroyingReleasesWhatPackedFieldsHold) {
    struct Counted : com::Object<IUnknown> {};
    const long locks = com::ModuleLock::Count();
    {
        const auto pages = RecordArray<SetupPageRecord>::Create(3);
        for (SetupPageRecord& page : pages) page = {com::NewBstr(L"Title"), -1, com::Make<Counted>().Detach()};
        EXPECT_EQ(com::ModuleLock::Count(), locks + 3);
    }
    EXPECT_EQ(com::ModuleLock::Count(), locks);
}

TEST(RecordArray, HandsOverReceivesAndBorrows) {
    const auto hand_out = [](SAFEARRAY** out) {
        auto items = RecordArray<ArxItemRef>::Create(5);
        items[4].folder_id = 7;
        *out = items.Detach();
        EXPECT_EQ((*out)->cLocks, 0u);
    };
    RecordArray<ArxItemRef> received;
    hand_out(received.Receive());
    ASSERT_EQ(received.GetCount(), 5u);
    EXPECT_EQ(RecordArray<ArxItemRef>::Borrow(received.Get())[4].folder_id, 7);

    [same = received.Get()](SAFEARRAY** out) { *out = same; }(received.Receive());
    EXPECT_EQ(received.Get()->cLocks, 1u);

    [](SAFEARRAY**) {}(received.Receive());
    EXPECT_EQ(received.GetCount(), 0u);

    const auto empty = RecordArray<ArxItemRef>::Create(0);
    EXPECT_TRUE(empty.Get());
    EXPECT_EQ(empty.begin(), empty.end());
}

TEST(RecordArray, FailuresCarryTheirDescription) {
    const auto numbers = RecordArray<long>::CreateVector(VT_I4, 2);
    EXPECT_EQ(DescriptionThrownBy([&] { RecordArray<CommandDataItem>::Borrow(numbers.Get()); }),
              L"Could not lock safe array.");
    EXPECT_EQ(DescriptionThrownBy([] { RecordArray<ArxItemRef>::CreateInLibrary(1, LIBID_ArxLib, 6, 0); }),
              L"Couldn't get record info from guids.");
    EXPECT_EQ(DescriptionThrownBy([] {
                  SetErrorInfo(0, MakeErrorInfo(L"The callee's").Get());
                  CheckDescribed(E_FAIL, L"Ours");
              }),
              L"The callee's");
}

}  // namespace
