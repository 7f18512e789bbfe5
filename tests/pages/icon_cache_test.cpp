#include "pages/icon_cache.h"

#include <shlobj.h>

#include <list>
#include <set>

#include <gtest/gtest.h>

#include "common/api/vault_client.h"
#include "pages/overlay_icon.h"
#include "platform/base/file.h"
#include "platform/base/text.h"
#include "platform/com/class_factory.h"
#include "platform/com/guid.h"
#include "tests/pages/pictures.h"
#include "tests/support/scoped_registry.h"
#include "tests/support/temp_folder.h"

// The toolchain's headers do not tie these two to their identifiers.
__CRT_UUID_DECL(IExtractIconW, 0x000214fa, 0, 0, 0xc0, 0, 0, 0, 0, 0, 0, 0x46)
__CRT_UUID_DECL(IExtractIconA, 0x000214eb, 0, 0, 0xc0, 0, 0, 0, 0, 0, 0, 0x46)

namespace {

constexpr CLSID kHandlerClass{0x6b0c51d2, 0x7e44, 0x4c1b, {0x9a, 0x35, 0x20, 0xd1, 0x8e, 0x5f, 0x77, 0x03}};

// An icon file with one opaque image in one colour.
std::string IconFile(COLORREF color) {
    const auto bytes = [](const auto& value) {
        return std::string(reinterpret_cast<const char*>(&value), sizeof value);
    };
    std::string image = bytes(BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), kIconEdge, 2 * kIconEdge, 1, 32});
    for (int i = 0; i < kIconEdge * kIconEdge; ++i) {
        image += bytes(RGBQUAD{GetBValue(color), GetGValue(color), GetRValue(color), 255});
    }
    image.append(kIconEdge * sizeof(DWORD), '\0');
    const WORD directory[] = {0, 1, 1, MAKEWORD(kIconEdge, kIconEdge), 0, 1, 32, WORD(image.size()), 0, 22, 0};
    return bytes(directory) + image;
}

struct HandlerScript {
    HRESULT load_result = S_OK;
    std::wstring location = L"own";
    UINT flags = GIL_NOTFILENAME | GIL_PERINSTANCE;
    bool is_narrow = false;
    std::wstring loaded_path;
} handler;

// Draws blue icons of its own.
class Handler : public com::Object<IPersistFile, IExtractIconW, IExtractIconA> {
    IUnknown* FindInterface(REFIID iid) noexcept override {
        return iid == (handler.is_narrow ? IID_IExtractIconW : IID_IExtractIconA) ? nullptr
                                                                                  : Object::FindInterface(iid);
    }

    STDMETHODIMP Load(LPCOLESTR path, DWORD) override {
        handler.loaded_path = path;
        return handler.load_result;
    }
    STDMETHODIMP GetClassID(CLSID*) override { return E_NOTIMPL; }
    STDMETHODIMP IsDirty() override { return E_NOTIMPL; }
    STDMETHODIMP Save(LPCOLESTR, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP SaveCompleted(LPCOLESTR) override { return E_NOTIMPL; }
    STDMETHODIMP GetCurFile(LPOLESTR*) override { return E_NOTIMPL; }

    STDMETHODIMP GetIconLocation(UINT, PWSTR file, UINT size, int*, UINT* flags) override {
        handler.location.copy(file, size);
        *flags = handler.flags;
        return S_OK;
    }
    STDMETHODIMP GetIconLocation(UINT, PSTR file, UINT size, int*, UINT* flags) override {
        base::Narrow(handler.location, CP_ACP).copy(file, size);
        *flags = handler.flags;
        return S_OK;
    }
    STDMETHODIMP Extract(PCWSTR, UINT, HICON* large_icon, HICON*, UINT) override {
        *large_icon = SolidIcon(kBlue).Detach();
        return S_OK;
    }
    STDMETHODIMP Extract(PCSTR, UINT, HICON*, HICON* small_icon, UINT) override {
        *small_icon = SolidIcon(kBlue).Detach();
        return S_OK;
    }
};

class Icons : public testing::Test {
protected:
    ~Icons() override {
        while (!values_.empty()) values_.pop_back();
        if (handler_cookie_) CoRevokeClassObject(handler_cookie_);
    }

    void Register(const std::wstring& key, const std::wstring& value) {
        values_.emplace_back(HKEY_CLASSES_ROOT, key, L"", base::RegistryValue::Text(value));
    }

    void RegisterType(const std::wstring& extension, const std::wstring& default_icon) {
        Register(L'.' + extension, L"IconTest." + extension);
        Register(L"IconTest." + extension + L"\\DefaultIcon", default_icon);
    }

    // Without its handler the type is red.
    void RegisterTypeWithHandler(const std::wstring& extension) {
        RegisterType(extension, File(L"default.ico", kRed));
        Register(L"IconTest." + extension + L"\\shellex\\IconHandler", com::GuidText(kHandlerClass));
        if (handler_cookie_) return;
        com::Check(CoRegisterClassObject(kHandlerClass, com::Make<com::ClassFactory<Handler>>()->Identity(),
                                         CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &handler_cookie_));
    }

    std::wstring File(const std::wstring& name, COLORREF color) const {
        com::CheckWin32(base::WriteBytes(folder_ / name, IconFile(color)));
        return folder_ / name;
    }

    static int Size(int image_use) { return CDPIHelper::get().getDesiredBitmapImageSz(image_use); }

    std::vector<COLORREF> PictureAt(int index, int image_use = kListImage) {
        return Picture(cache_.GetImageList(Size(image_use))->CopyIcon(index));
    }

    std::vector<COLORREF> UnknownPicture() { return PictureAt(cache_.GetWfIcon(127, IconCache::kPlain, nullptr)); }

    TempFolder folder_;
    std::list<ScopedRegistryValue> values_;
    DWORD handler_cookie_ = 0;
    IconCache cache_;
};

TEST(IconImageList, FillsGapsReplacesImagesAndReusesFreedSlots) {
    IconImageList list;
    list.Create(kIconEdge, kIconEdge, ILC_COLOR32 | ILC_MASK, 0, 1);
    EXPECT_FALSE(list.Place(0, nullptr));
    ASSERT_TRUE(list.Place(2, SolidIcon(kRed).Get()));
    ASSERT_TRUE(list.Place(1, SolidIcon(kGreen).Get()));
    EXPECT_EQ(FirstColor(list.CopyIcon(0)), kRed);
    EXPECT_EQ(FirstColor(list.CopyIcon(1)), kGreen);

    list.Free(1);
    list.Free(1);
    EXPECT_FALSE(list.CopyIcon(1));
    ASSERT_TRUE(list.Place(4, SolidIcon(kBlue).Get()));
    EXPECT_EQ(list.Slot(3), 1);
    EXPECT_EQ(list.Slot(4), 3);
    EXPECT_EQ(FirstColor(list.CopyIcon(3)), kBlue);
}

TEST(OverlayIcon, CoversTheBaseAndStaysTransparentWhereBothAre) {
    for (const UINT colors : {ILC_COLOR32, ILC_COLOR24}) {
        SCOPED_TRACE(colors);
        ui::ImageList list;
        list.Create(kIconEdge, kIconEdge, colors | ILC_MASK, 0, 1);
        const int base_image = list.Add(SolidIcon(kRed, 8).Get());
        const int overlay = list.Add(SolidIcon(kBlue, 4).Get());
        const auto picture = Picture(CIcon(list.Get(), base_image, overlay));
        EXPECT_EQ(picture[2 * kIconEdge], kBlue);
        EXPECT_EQ(picture[6 * kIconEdge], kRed);
        EXPECT_EQ(picture[12 * kIconEdge], kWhite);
    }
}

TEST_F(Icons, WorkflowImagesComeByNameOrNumberAndOnlyOnce) {
    const int printer = cache_.GetWfIcon(1, IconCache::kPlain, L"PNG_PRINT");
    EXPECT_EQ(printer, 12) << "after the built-in ones";
    EXPECT_EQ(cache_.GetWfIcon(1, IconCache::kPlain, L"PNG_PART"), printer);
    EXPECT_NE(PictureAt(printer), UnknownPicture());
    EXPECT_EQ(PictureAt(cache_.GetWfIcon(257, IconCache::kPlain, nullptr)), PictureAt(printer));
    EXPECT_EQ(PictureAt(cache_.GetWfIcon(851, IconCache::kPlain, nullptr)), UnknownPicture());

    EXPECT_EQ(cache_.GetWfIcon(2, IconCache::kPlain, L"PNG_NO_SUCH_IMAGE"), ui::kNoImage);
    for (const int id : {3, 401, -1, 0x10101}) EXPECT_EQ(cache_.GetWfIcon(id, IconCache::kLink, nullptr), ui::kNoImage);
    EXPECT_FALSE(cache_.GetImageList(-1));
}

TEST_F(Icons, EachVariantIsMadeOnceAndInEverySizeThatHasTheImage) {
    cache_.GetImageList(100);
    std::set<std::vector<COLORREF>> pictures;
    for (const auto variant :
         {IconCache::kPlain, IconCache::kShared, IconCache::kLink, IconCache::kIgnorePreviousState}) {
        const int index = cache_.GetWfIcon(257, variant, nullptr);
        ASSERT_NE(index, ui::kNoImage);
        EXPECT_EQ(cache_.GetWfIcon(257, variant, nullptr), index);
        for (const int use : {kListImage, kLargeImage}) EXPECT_TRUE(pictures.insert(PictureAt(index, use)).second);
    }
}

TEST_F(Icons, WithoutTheLibraryOnlyTheShellsIconsRemain) {
    RegisterType(L"kvt1", File(L"type.ico", kRed));
    Size(kListImage);  // Binds the control library, which lies in the same folder.
    values_.emplace_back(HKEY_LOCAL_MACHINE, kVaultClientKey, kVaultClientLocationValue,
                         base::RegistryValue::Text(folder_.Path()));
    EXPECT_FALSE(cache_.CopyListIcon(L"C:\\Readme"));
    EXPECT_EQ(cache_.GetFileIcon(L"kvt1", L"c:\\a.kvt1", IconCache::kShared), ui::kNoImage);
    EXPECT_EQ(FirstColor(cache_.CopyListIcon(L"C:\\a.kvt1")), kRed);
}

TEST_F(Icons, APathWithoutAnExtensionIsUnknown) {
    for (const wchar_t* path : {L"", L"C:\\Readme", L"C:\\Readme.", L"C:\\v1.2\\Readme"}) {
        EXPECT_EQ(Picture(cache_.CopyListIcon(path)), UnknownPicture()) << path;
    }
}

TEST_F(Icons, ATypeHasOneIconFromItsOwnKeyOrElseItsClass) {
    RegisterType(L"kvt1", File(L"type.ico", kRed) + L",0");
    RegisterType(L"kvt2", folder_ / L"missing.ico");
    Register(L"IconTest.kvt2", L"Test Document");
    Register(L"IconTest.kvt2\\CLSID", com::GuidText(kHandlerClass));
    Register(L"CLSID\\" + com::GuidText(kHandlerClass) + L"\\DefaultIcon", File(L"class.ico", kGreen));

    std::wstring type_name;
    EXPECT_EQ(PictureAt(cache_.GetFileIcon(L"kvt1", L"a.kvt1", IconCache::kPlain, 0, &type_name)).front(), kRed);
    EXPECT_EQ(type_name, L"KVT1 File");
    EXPECT_EQ(PictureAt(cache_.GetFileIcon(L"kvt2", L"a.kvt2", IconCache::kPlain, 0, &type_name)).front(), kGreen);
    EXPECT_EQ(type_name, L"Test Document");

    File(L"type.ico", kBlue);
    EXPECT_EQ(FirstColor(cache_.CopyListIcon(L"D:\\Other.KVT1")), kRed);
}

TEST_F(Icons, AFilesOwnIconIsKeptByPathAndSharedBetweenViews) {
    RegisterType(L"kvt1", L"%1");
    const std::wstring first = File(L"First.kvt1", kRed);
    EXPECT_EQ(FirstColor(cache_.CopyListIcon(first)), kRed);
    EXPECT_EQ(FirstColor(cache_.CopyListIcon(File(L"Second.kvt1", kGreen))), kGreen);
    EXPECT_EQ(Picture(cache_.CopyListIcon(folder_ / L"Missing.kvt1")), UnknownPicture());

    File(L"First.kvt1", kBlue);
    EXPECT_EQ(FirstColor(cache_.CopyListIcon(base::ToUpper(first))), kRed);
    EXPECT_EQ(PictureAt(cache_.GetFileIcon(L"kvt1", base::ToLower(first), IconCache::kShared, 1)).front(), kRed);
}

TEST_F(Icons, AnUnregisteredTypeIsAskedOfTheShellAndLeavesNoFileBehind) {
    SetEnvironmentVariableW(L"TMP", folder_.Path().c_str());
    const std::wstring someone_elses = File(L"0.kvt9", kRed);
    const ui::Icon icon = cache_.CopyListIcon(L"C:\\a.kvt9");
    ASSERT_TRUE(icon);
    EXPECT_NE(Picture(icon), UnknownPicture());
    EXPECT_EQ(base::ReadBytes(someone_elses), IconFile(kRed));
    EXPECT_FALSE(base::PathExists(folder_ / L"1.kvt9"));

    for (const std::wstring& odd : {std::wstring(L"a.b?"), L"a." + std::wstring(400, L'b'), std::wstring(L"a.b:c")}) {
        EXPECT_EQ(Picture(cache_.CopyListIcon(odd)), UnknownPicture());
    }
}

TEST_F(Icons, AHandlerComesFirstAndItsFailureFallsBackOnTheType) {
    RegisterTypeWithHandler(L"kvt1");
    const std::wstring path = File(L"a.kvt1", kWhite);
    const std::wstring green = File(L"green.ico", kGreen);
    const std::pair<HandlerScript, COLORREF> cases[] = {
        {{}, kBlue},
        {{.is_narrow = true}, kBlue},
        {{.location = green, .flags = 0}, kGreen},
        {{.location = green, .flags = 0, .is_narrow = true}, kGreen},
        {{.location = folder_ / L"missing.ico", .flags = 0}, kRed},
        {{.location = L""}, kRed},
        {{.load_result = E_FAIL}, kRed},
    };
    for (const auto& each : cases) {
        handler = each.first;
        EXPECT_EQ(FirstColor(IconCache().CopyListIcon(path)), each.second) << "case " << &each - cases;
        EXPECT_EQ(handler.loaded_path, base::ToLower(path));
    }

    handler = {};
    EXPECT_EQ(FirstColor(cache_.CopyListIcon(folder_ / L"missing.kvt1")), kRed);
    EXPECT_EQ(FirstColor(cache_.CopyListIcon(path)), kBlue) << "the handler's icons go by file";
}

TEST_F(Icons, NativeTypesAndUnusableHandlersGetTheTypesIcon) {
    RegisterTypeWithHandler(L"kvpprt");
    EXPECT_EQ(FirstColor(cache_.CopyListIcon(File(L"a.KVPPRT", kWhite))), kRed);

    const std::wstring other_class = L"{6B0C51D2-7E44-4C1B-9A35-20D18E5F7704}";
    RegisterType(L"kvt1", File(L"default.ico", kRed));
    Register(L"CLSID\\" + other_class + L"\\InProcServer32", L"version.dll");
    for (const std::wstring& class_id : {other_class, com::GuidText(kHandlerClass).substr(1)}) {
        Register(L"IconTest.kvt1\\shellex\\IconHandler", class_id);
        EXPECT_EQ(FirstColor(IconCache().CopyListIcon(File(L"a.kvt1", kWhite))), kRed);
    }
    EXPECT_EQ(handler.loaded_path, L"");
}

TEST_F(Icons, AListThatOutlivesItsCacheKeepsOnlyTheWorkflowImages) {
    RegisterType(L"kvt1", File(L"type.ico", kRed));
    std::optional<IconCache> cache(std::in_place);
    const int file = cache->GetFileIcon(L"kvt1", L"a.kvt1");
    const int unknown = cache->GetFileIcon(L"", L"a");
    const auto list = cache->GetImageList(Size(kListImage));
    ASSERT_TRUE(list->CopyIcon(file));
    cache.reset();
    EXPECT_FALSE(list->CopyIcon(file));
    EXPECT_TRUE(list->CopyIcon(unknown));
}

}  // namespace
