#include "platform/ui/combo_box.h"

#include "platform/base/text.h"

namespace ui {
namespace {

// The list's own searches do not see the texts of an extended combo box.
int FindFirst(const ComboBox& combo, auto fits) {
    for (int index = 0, count = combo.Count(); index < count; ++index) {
        if (fits(index)) return index;
    }
    return -1;
}

}  // namespace

int ComboBox::Add(const std::wstring& text, LPARAM data) const {
    const int index = SendForInt(CB_ADDSTRING, 0, text.c_str());
    if (index >= 0) Send(CB_SETITEMDATA, index, data);
    return index;
}

std::wstring ComboBox::ItemText(int index) const {
    const int length = index >= 0 && index < Count() ? SendForInt(CB_GETLBTEXTLEN, index) : 0;
    if (length <= 0) return {};
    std::wstring text(length + 1, L'\0');
    Send(CB_GETLBTEXT, index, text.data());
    text.resize(wcslen(text.c_str()));
    return text;
}

int ComboBox::Find(const std::wstring& text) const {
    return FindFirst(*this, [&](int index) { return base::EqualsNoCase(ItemText(index), text); });
}

int ComboBox::FindData(LPARAM data) const {
    return FindFirst(*this, [&](int index) { return ItemData(index) == data; });
}

std::optional<LPARAM> ComboBox::SelectedData() const {
    const int index = Selection();
    if (index < 0 || !Exists()) return std::nullopt;
    return ItemData(index);
}

bool ComboBox::SelectData(LPARAM data) const {
    const int index = FindData(data);
    if (index >= 0) Select(index);
    return index >= 0;
}

int ComboBoxEx::Add(const std::wstring& text, LPARAM data, int image) const {
    const COMBOBOXEXITEMW item{.mask = CBEIF_TEXT | CBEIF_LPARAM | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE,
                               .iItem = -1,
                               .pszText = const_cast<wchar_t*>(text.c_str()),
                               // To the control, -1 means that it has to ask for the image.
                               .iImage = image == kNoImage ? I_IMAGENONE : image,
                               .iSelectedImage = image == kNoImage ? I_IMAGENONE : image,
                               .lParam = data};
    return SendForInt(CBEM_INSERTITEMW, 0, &item);
}

}  // namespace ui
