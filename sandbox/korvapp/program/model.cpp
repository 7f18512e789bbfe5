/*
 * Builds the small automation objects through which callers explore a document: configurations,
 * features, components, sheets and drawing views. They share one base that holds a single fact.
 * Where the fact is a shared Model, a call can change the document, as SwitchTo and AddToSelection
 * do; where it is a plain value, the object is a snapshot. The functions at the end create these
 * objects for Document and pack lists of them into variants.
 */
#include "sandbox/korvapp/program/model.h"

#include <algorithm>

#include "platform/base/file.h"
#include "platform/base/path.h"
#include "platform/base/text.h"

namespace sandbox {
namespace {

// An object that shows the one fact it was made with.
template <class Dual, class Fact>
class Shows : public Automation<Dual> {
public:
    // The fact is held by value. For a shared_ptr that means joint ownership of the Model, for a
    // string or structure a copy of its own.
    Shows(Session& session, Fact fact) : Automation<Dual>(session), fact_(std::move(fact)) {}

protected:
    Fact fact_;
};

// Base of the objects that read or change the document's live state and keep its Model alive.
template <class Dual>
using ModelPart = Shows<Dual, std::shared_ptr<Model>>;

// Holds just the name, so an object fetched before SwitchTo goes on showing the former
// configuration.
struct Configuration final : Shows<IKorvappConfiguration, std::wstring> {
    using Shows::Shows;

    STDMETHODIMP GetName(BSTR* name) noexcept override { return Give(__func__, fact_, name); }
};

struct ConfigurationManager final : ModelPart<IKorvappConfigurationManager> {
    using Shows::Shows;

    STDMETHODIMP GetActiveConfiguration(IKorvappConfiguration** active) noexcept override {
        return Serve(__func__,
                     [&] { com::Require(active) = com::Make<Configuration>(session_, fact_->configuration).Detach(); });
    }

    STDMETHODIMP ListNames(VARIANT* names) noexcept override {
        return Serve(__func__, [&] { com::Require(names) = ListValue(fact_->content.configurations).Detach(); });
    }

    STDMETHODIMP SwitchTo(BSTR name, VARIANT_BOOL* done) noexcept override {
        return Serve(__func__, [&] {
            const std::vector<std::wstring>& names = fact_->content.configurations;
            const auto found =
                std::ranges::find_if(names, [&](const auto& own) { return base::EqualsNoCase(own, com::View(name)); });
            // Stores the document's own spelling: a request for "default" selects "Default" if
            // that is how the list has it. An unknown name changes nothing and answers false.
            if (found != names.end()) fact_->configuration = *found;
            com::Require(done) = com::ToVariantBool(found != names.end());
        });
    }
};

// Holds the Model to reach the shared selection, and its own name to tell which pattern it stands
// for.
class FlatPattern final : public ModelPart<IKorvappFeature> {
public:
    FlatPattern(Session& session, std::shared_ptr<Model> model, std::wstring name)
        : Shows(session, std::move(model)), name_(std::move(name)) {}

    STDMETHODIMP GetName(BSTR* name) noexcept override { return Give(__func__, name_, name); }

    STDMETHODIMP AddToSelection() noexcept override {
        // Names add up in the order of the calls, and a pattern selected twice is listed twice.
        // ExportSheetMetal takes the list and empties it.
        return Serve(__func__, [&] { fact_->selection.push_back(name_); });
    }

private:
    std::wstring name_;
};

struct FlatPatternFolder final : ModelPart<IKorvappFlatPatternFolder> {
    using Shows::Shows;

    STDMETHODIMP GetFlatPatterns(VARIANT* features) noexcept override {
        return Serve(__func__, [&] {
            std::vector<com::Variant> list;
            for (const std::wstring& name : fact_->content.flat_patterns) {
                list.push_back(ObjectValue(com::Make<FlatPattern>(session_, fact_, name)));
            }
            com::Require(features) = ListValue(list).Detach();
        });
    }
};

struct FeatureManager final : ModelPart<IKorvappFeatureManager> {
    using Shows::Shows;

    STDMETHODIMP GetFlatPatternFolder(IDispatch** folder) noexcept override {
        return Serve(__func__, [&] {
            // A part without flat patterns, like an assembly or a drawing, answers with a null
            // folder and no error.
            const bool sheet_metal = fact_->type == kvPart && !fact_->content.flat_patterns.empty();
            com::Require(folder) = sheet_metal ? com::Make<FlatPatternFolder>(session_, fact_).Detach() : nullptr;
        });
    }
};

// A virtual component has a path too, made up by Model::VirtualPath, so the flag is what tells it
// from one with a file of its own.
struct Placement {
    std::wstring path;
    bool is_virtual;
};

struct Component final : Shows<IKorvappComponent, Placement> {
    using Shows::Shows;

    STDMETHODIMP GetPathName(BSTR* path) noexcept override { return Give(__func__, fact_.path, path); }
    STDMETHODIMP IsVirtual(VARIANT_BOOL* answer) noexcept override {
        return Give(__func__, com::ToVariantBool(fact_.is_virtual), answer);
    }
};

struct Sheet final : Shows<IKorvappSheet, SheetContent> {
    using Shows::Shows;

    STDMETHODIMP GetName(BSTR* name) noexcept override { return Give(__func__, fact_.name, name); }
    STDMETHODIMP GetSizeCode(LONG* code) noexcept override { return Give(__func__, fact_.size_code, code); }
    STDMETHODIMP GetWidth(double* width) noexcept override { return Give(__func__, fact_.width, width); }
    STDMETHODIMP GetHeight(double* height) noexcept override { return Give(__func__, fact_.height, height); }
};

// The label lives in this object and not in the Model. It lasts because the document keeps the
// views it built when it was opened.
class ViewItem final : public Shows<IKorvappViewItem, std::wstring> {
public:
    using Shows::Shows;

    STDMETHODIMP GetName(BSTR* name) noexcept override { return Give(__func__, fact_, name); }
    STDMETHODIMP GetLabel(BSTR* label) noexcept override { return Give(__func__, label_, label); }

    STDMETHODIMP SetLabel(BSTR label) noexcept override {
        return Serve(__func__, {TextOf(label)}, [&] {
            label_ = TextOf(label);
            // The journal gets the call just while a macro runs; the label changes either way.
            if (session_.in_macro) session_.director.RecordCall(CallText(L"SetLabel", {label_}));
        });
    }

private:
    std::wstring label_ = L"Old label";
};

// The fact is the finished list of items, so repeated calls of GetItems lead to the items made
// with the view.
struct DrawingView final : Shows<IKorvappDrawingView, com::Variant> {
    using Shows::Shows;

    STDMETHODIMP GetItems(VARIANT* items) noexcept override {
        return Serve(__func__, [&] { com::Require(items) = com::Variant(fact_).Detach(); });
    }
};

com::Variant ListOfOne(const com::Variant& element) {
    // The braces make a vector with one element, so the result is a list even for a single object.
    return ListValue(std::vector{element});
}

}  // namespace

std::wstring Model::VirtualPath(const std::wstring& component) const {
    // An assembly C:\a\Gear.kvpasm with the component Pin gives a path ending in Gear\Pin. The
    // format puts no separator after the temporary folder, so that text has to bring its own.
    return base::Format(L"%sKorvane\\%s\\%s", base::TempFolder(), base::Stem(path), component);
}

com::Ptr<IKorvappConfigurationManager> MakeConfigurationManager(Session& session, std::shared_ptr<Model> model) {
    return com::Make<ConfigurationManager>(session, std::move(model));
}

com::Ptr<IKorvappFeatureManager> MakeFeatureManager(Session& session, std::shared_ptr<Model> model) {
    return com::Make<FeatureManager>(session, std::move(model));
}

com::Ptr<IKorvappSheet> MakeSheet(Session& session, const SheetContent& sheet) {
    return com::Make<Sheet>(session, sheet);
}

com::Variant ListComponents(Session& session, const Model& model) {
    std::vector<com::Variant> list;
    const auto add = [&](Placement placement) {
        list.push_back(ObjectValue(com::Make<Component>(session, placement)));
    };
    // Components with files come first, then the virtual ones, each group in the order of the
    // content. A document with neither gives an empty list.
    for (const std::wstring& path : model.content.components) add({path, false});
    for (const std::wstring& name : model.content.virtual_components) add({model.VirtualPath(name), true});
    return ListValue(list);
}

// The result is nested: one entry per sheet, which is a list of one view, whose GetItems gives a
// list of one item. Two sheets A and B give two such lists, with the items "A item" and "B item".
// Document calls this for parts and assemblies too, but GetViewArrays refuses to show them the
// result.
com::Variant ListDrawingViews(Session& session, const Model& model) {
    std::vector<com::Variant> lists;
    for (const SheetContent& sheet : model.content.sheets) {
        const com::Variant items = ListOfOne(ObjectValue(com::Make<ViewItem>(session, sheet.name + L" item")));
        lists.push_back(ListOfOne(ObjectValue(com::Make<DrawingView>(session, items))));
    }
    return ListValue(lists);
}

}  // namespace sandbox
