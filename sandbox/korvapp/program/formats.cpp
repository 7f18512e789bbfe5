/*
 * Decides by a file's extension which document type it opens as and whether a document can be
 * saved under it. Lookups ignore case and search lists in which a blank ends each extension.
 */
#include "sandbox/korvapp/program/formats.h"

#include "common/api/korvapp.h"
#include "platform/base/path.h"
#include "platform/base/text.h"

namespace sandbox {
namespace {

constexpr wchar_t kPictures[] = L".ai .jpg .pdf .psd .tif ";
constexpr wchar_t kSolids[] = L".cgr .hsf .igs .sat .step .stl .vda .vexaxml .wrl .x_b .x_t .xaml .zyv ";

// Each extension is followed by a blank.
struct Formats {
    long type;
    const wchar_t* native;
    const wchar_t* imported;
    const wchar_t* exported;
};

// CanSaveAs indexes the rows by type - kvPart, so their order must follow the type constants.
constexpr Formats kFormats[] = {
    {kvPart, L".kvpprt .prt ", L"", L".mprt .dwg .dxf "},
    {kvAssembly, L".kvpasm .asm ", L".asmdot .iam .xas ", L".masm "},
    {kvDrawing, L".kvpdrw .drw ", L".ai .drwdot .dwg .dxf .psd ", L".mdrw .dwg .dxf "},
};

bool IsAmong(const std::wstring& path, const wchar_t* extensions) {
    const std::wstring extension = base::ToLower(base::Extension(path));
    // The added blank keeps .st from matching .step. An empty extension would leave a lone blank,
    // which the lists do contain, hence the first test.
    return !extension.empty() && base::Contains(extensions, extension + L' ');
}

long TypeOf(const std::wstring& path, const wchar_t* Formats::*extensions, long otherwise) {
    for (const Formats& formats : kFormats) {
        if (IsAmong(path, formats.*extensions)) return formats.type;
    }
    return otherwise;
}

}  // namespace

long NativeType(const std::wstring& path) {
    return TypeOf(path, &Formats::native, kvNoDocument);
}

long ImportedType(const std::wstring& path) {
    // .iam gives an assembly and .dwg a drawing; whatever no list names becomes a part.
    return TypeOf(path, &Formats::imported, kvPart);
}

bool CanSaveAs(long type, const std::wstring& path) {
    // A part or a drawing can be saved as .dwg, an assembly cannot. Another type's native
    // extension is refused too.
    return NativeType(path) == type || IsAmong(path, kFormats[type - kvPart].exported) || IsAmong(path, kPictures) ||
           (type != kvDrawing && IsAmong(path, kSolids));
}

}  // namespace sandbox
