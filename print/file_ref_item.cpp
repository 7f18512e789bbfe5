/*
 * Shows the nodes of a FileTree to the tree control as COM objects. NewPosition wraps a list of
 * nodes in a cursor; NextItem gets that cursor back as a plain IUnknown, steps it and wraps the
 * node it finds in a new item. An item's child methods call the same two functions on its
 * references or drawings, so the control walks the tree one level at a time. Items are thin and
 * made anew on each step: names, flags and checks live in the shared FileInfo, where a change made
 * through one item is seen by the others.
 */
#include "print/file_ref_item.h"

#include "platform/base/text.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"

namespace {

// Answered by a cursor alone, and with the object itself.
constexpr IID kCursorId = {0xaa1575a0, 0x9c1c, 0x474e, {0x8e, 0xc6, 0x06, 0xba, 0x6b, 0xc9, 0x93, 0x48}};

constexpr UINT kUnsupportedState = 2;
constexpr long kStamp = 1234;
constexpr long kMarkIcon = 417;

class PrintUIPos final : public ComRefObj<IUnknown> {
public:
    explicit PrintUIPos(const FileNodes& nodes) : snapshot_(nodes) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** result) noexcept override {
        // NextItem needs the class itself, not an interface, and asks for it by this id. The
        // temporary's reference passes to the caller through Detach.
        if (iid != kCursorId || !result) return ComRefObj::QueryInterface(iid, result);
        *result = RefPtr<PrintUIPos>(this).Detach();
        return S_OK;
    }

    // Null at the end.
    RefPtr<FileInfo> Next() { return current_ != snapshot_.end() ? *current_++ : nullptr; }

private:
    // Must stay declared before current_, whose initializer reads it, and must not change while
    // that iterator is in use.
    const FileNodes snapshot_;
    FileNodes::Iterator current_ = snapshot_.begin();
};

class FileRefItemImp final : public ComRefObj<IFileRefItem, IFileRefItem2, IFileRefItem3, IFileRefItemIcon> {
public:
    FileRefItemImp(CheckObserver& owner, RefPtr<FileInfo> node) : owner_(owner), node_(std::move(node)) {}

    STDMETHODIMP GetChildPosition(LONG, LONG, IUnknown** position) noexcept override {
        return NewPosition(node_->references, position);
    }

    STDMETHODIMP GetNextChild(LONG, LONG, IUnknown* position, IFileRefItem** item) noexcept override {
        return NextItem(owner_, position, item);
    }

    STDMETHODIMP GetChildPositionEx(LONG, LONG, IUnknown** position) noexcept override {
        return NewPosition(node_->references, position);
    }

    STDMETHODIMP GetNextChildEx(LONG, LONG, IUnknown* position, LONG* quantity, IFileRefItem** item) noexcept override {
        // Set before the step, so it is 1 even when NextItem then reports the end. A repeated file
        // is told by kRefQuantity instead.
        if (quantity) *quantity = 1;
        return NextItem(owner_, position, item);
    }

    STDMETHODIMP GetDrawingPosition(LONG, LONG, IUnknown** position) noexcept override {
        return NewPosition(node_->drawings, position);
    }

    STDMETHODIMP GetNextDrawing(LONG, LONG, IUnknown* position, IFileRefItem** item) noexcept override {
        return NextItem(owner_, position, item);
    }

    // The text is written only for an unsupported file; otherwise it is left alone and may be
    // null.
    STDMETHODIMP GetStatus(LONG, UINT* kind, UINT* state, BSTR* text) noexcept override {
        return com::Boundary([&] {
            com::Require(kind) = node_->supported ? kRefNoStatus : kRefStatusText;
            com::Require(state) = node_->supported ? 0 : kUnsupportedState;
            if (!node_->supported) Answer(kUnsupportedFormat, text);
        });
    }

    STDMETHODIMP GetName(LONG, BSTR* name) noexcept override {
        return com::Boundary([&] { Answer(node_->name, name); });
    }

    STDMETHODIMP GetFolderPath(LONG, BSTR* folder) noexcept override {
        return com::Boundary([&] { Answer(node_->folder, folder); });
    }

    // Outside the check column, and for an unsupported file, both values are 0.
    STDMETHODIMP GetCheckState(LONG, LONG, LONG column, UINT* state, UINT* kind) noexcept override {
        return com::Boundary([&] {
            com::Require(kind) = HasCheckBox(column);
            com::Require(state) = HasCheckBox(column) && node_->checked;
        });
    }

    // An unsupported file can't become checked here, though the total is updated in any case. One
    // node may stand under several parents, so a single change can alter rows elsewhere in the
    // tree.
    STDMETHODIMP SetCheckState(LONG, LONG, LONG, LONG column, LONG state) noexcept override {
        return com::Boundary([&] {
            if (HasCheckBox(column)) node_->checked = state != 0;
            owner_.UpdateTotal();
            return kRefRedrawAll;
        });
    }

    // Every column but that of the attached version gets the file's own version.
    STDMETHODIMP GetNumber(LONG column, UINT* number) noexcept override {
        return com::Boundary([&] {
            com::Require(number) = column == kRefColumnAttachedVersion ? node_->attached_version : node_->version;
        });
    }

    STDMETHODIMP GetUniqueId(BSTR* id) noexcept override {
        // The id is the item's address, so two items for the same node have different ids, and an
        // id is unique only among living items.
        return com::Boundary([&] { Answer(base::Format(L"%p", this), id); });
    }

    STDMETHODIMP GetProperty(LONG property, LONG, VARIANT* value) noexcept override {
        return com::Boundary([&] {
            VARIANT& result = com::Require(value);
            // The old content is overwritten without being cleared, as for any out parameter. For
            // an unknown property Property throws first, and the caller's value stays as it was.
            result = Property(property).Detach();
        });
    }

    STDMETHODIMP GetIcon(VARIANT* icon) noexcept override {
        if (!(node_->flags & FileInfo::kMarked)) return E_NOTIMPL;
        return com::Boundary([&] { com::Require(icon) = com::Variant(kMarkIcon).Detach(); });
    }

    STDMETHODIMP Unused1() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Unused2() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Unused3() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Unused4() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Unused5() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Unused6() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Unused7() noexcept override { return E_NOTIMPL; }

private:
    static void Answer(std::wstring_view text, BSTR* out) {
        // Checked before the string is made, or a null pointer would leave an allocated string
        // without an owner.
        BSTR& result = com::Require(out);
        result = com::NewBstr(text);
    }

    bool HasCheckBox(long column) const { return column == kRefColumnCheck && node_->supported; }

    com::Variant Property(long property) const {
        switch (property) {
            case kRefConfiguration:
                return node_->configuration;
            case kRefQuantity:
                // Not a count: flags 3 (kDrawing and kRepeated) give 2 however often the file is
                // repeated, and flags 1 give 1.
                return node_->flags & FileInfo::kRepeated ? 2 : 1;
            case kRefStamp:
                return kStamp;
            default:
                com::Throw(E_NOTIMPL);
        }
    }

    CheckObserver& owner_;
    // Keeps the node alive after a Rebuild has replaced the tree. The old tree's destructor
    // empties the node's child lists, so such an item still gives its name but has no children,
    // and its check no longer counts in the tree.
    const RefPtr<FileInfo> node_;
};

}  // namespace

HRESULT NewPosition(const FileNodes& nodes, IUnknown** position) noexcept {
    if (!position) return E_INVALIDARG;
    *position = nullptr;
    return com::Boundary([&] { *position = MakeRef<PrintUIPos>(nodes).Detach(); });
}

HRESULT NextItem(CheckObserver& owner, IUnknown* position, IFileRefItem** item) noexcept {
    if (!position || !item) return E_INVALIDARG;
    *item = nullptr;
    return com::Boundary([&] {
        RefPtr<PrintUIPos> cursor;
        // An object that doesn't know the id fails here, before anything is read from it.
        com::Check(position->QueryInterface(kCursorId, cursor.PutVoid()));
        // The place is kept in the caller's cursor, so each call goes on where the last one
        // stopped: with two nodes, the third call returns S_FALSE and leaves the item null.
        const RefPtr<FileInfo> node = cursor->Next();
        if (!node) return S_FALSE;
        *item = MakeRef<FileRefItemImp>(owner, node).Detach();
        return S_OK;
    });
}
