#include "common/api/com_error.h"

#include "platform/com/bstr.h"

com::Ptr<IErrorInfo> MakeErrorInfo(std::wstring_view text) {
    com::Ptr<ICreateErrorInfo> info;
    if (FAILED(CreateErrorInfo(info.Put()))) return nullptr;
    info->SetDescription(com::Bstr(text));
    return com::TryAs<IErrorInfo>(info);
}

void ThrowComError(HRESULT result, std::wstring_view text) {
    throw com::Exception(result, MakeErrorInfo(text).Detach());
}

void CheckDescribed(HRESULT result, std::wstring_view text) {
    if (SUCCEEDED(result)) return;
    com::Ptr<IErrorInfo> pending;
    if (GetErrorInfo(0, pending.Put()) == S_OK) throw com::Exception(result, pending.Detach());
    ThrowComError(result, text);
}
