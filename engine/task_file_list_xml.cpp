// The selection and output lists that a task instance stores as XML.
#include <windows.h>

#include <msxml2.h>

#include <algorithm>
#include <map>
#include <optional>

#include "engine/task_file_list.h"
#include "platform/com/get.h"

// The header declares these interfaces without their identifiers.
// clang-format off
__CRT_UUID_DECL(IXMLDOMDocument2, 0x2933bf95, 0x7b36, 0x11d2, 0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60)
__CRT_UUID_DECL(IXMLDOMElement, 0x2933bf86, 0x7b36, 0x11d2, 0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60)
// clang-format on

namespace {

constexpr CLSID kDomDocument60 = {0x88d96a05, 0xf192, 0x11d4, {0xa6, 0x5f, 0x00, 0x40, 0x96, 0x32, 0x51, 0xe5}};

constexpr wchar_t kListElement[] = L"sels";
constexpr wchar_t kFileElement[] = L"sel";
constexpr wchar_t kDocumentIdElement[] = L"doc_id";
constexpr wchar_t kFolderIdElement[] = L"proj_id";
constexpr wchar_t kPathElement[] = L"path";
constexpr wchar_t kVersionElement[] = L"ver";
constexpr wchar_t kConfigurationElement[] = L"conf";
constexpr wchar_t kExtraElement[] = L"extra";
constexpr wchar_t kPrintedElement[] = L"printed";  // 1 or 0. A list written without it does not tell.
constexpr wchar_t kPrintsElement[] = L"prints";    // Which sheets or configurations went out, and how often.
constexpr wchar_t kRepeatedPrintText[] = L"%s (%d times)";
constexpr wchar_t kPrinterSeparator[] = L", ";

com::Ptr<IXMLDOMDocument2> CreateDocument() {
    com::Ptr<IUnknown> document;
    com::Check(CoCreateInstance(kDomDocument60, nullptr, CLSCTX_ALL, IID_IUnknown, document.PutVoid()));
    com::Check(OleRun(document.Get()));
    return com::As<IXMLDOMDocument2>(document);
}

com::Ptr<IXMLDOMElement> AppendElement(IXMLDOMDocument& document, IXMLDOMNode& parent, const wchar_t* name) {
    auto element = com::Get(document, &IXMLDOMDocument::createElement, com::Bstr(name));
    com::Get(parent, &IXMLDOMNode::appendChild, element.Get());
    return element;
}

void AppendTextElement(IXMLDOMDocument& document, IXMLDOMNode& parent, const wchar_t* name, const std::wstring& text) {
    com::Check(AppendElement(document, parent, name)->put_text(com::Bstr(text)));
}

void AppendIntElement(IXMLDOMDocument& document, IXMLDOMNode& parent, const wchar_t* name, long number) {
    AppendTextElement(document, parent, name, std::to_wstring(number));
}

// The printers, each named once, that each printed source's prints went to, from one walk over the records.
using PrintersBySource = std::map<const TaskFileRecord*, std::wstring>;

PrintersBySource PrintersOfSources(const std::vector<TaskFileRecord>& records) {
    PrintersBySource printers;
    std::map<const TaskFileRecord*, std::vector<std::wstring>> named;
    for (const TaskFileRecord& record : records) {
        const auto source = record.source.lock();
        if (!record.related_entry || !source) continue;
        std::wstring& listed = printers[source.get()];
        std::vector<std::wstring>& names = named[source.get()];
        if (std::ranges::any_of(names, [&](const auto& name) { return base::EqualsNoCase(name, record.printer); }))
            continue;
        names.push_back(record.printer);
        listed += (listed.empty() ? L"" : kPrinterSeparator) + record.printer;
    }
    return printers;
}

std::wstring PrintsText(const TaskFileRecord& source, const TaskFileList::PrintsBySource& prints_by_source) {
    const auto printed = prints_by_source.find(&source);
    if (printed == prints_by_source.end()) return {};
    std::vector<std::wstring> prints;
    for (const auto& [label, count] : printed->second) {
        if (!label.empty()) prints.push_back(count == 1 ? label : base::Format(kRepeatedPrintText, label, count));
    }
    return base::Join(prints, kPrinterSeparator);
}

// An output or a printed document is listed as its source, and tells of itself in the last two elements. A source of
// a Print run tells where it was printed, if it was.
void AppendFile(IXMLDOMDocument& document, IXMLDOMNode& list, const TaskFileRecord& record, TaskType mode,
                const PrintersBySource& printers, const TaskFileList::PrintsBySource& prints) {
    const auto source = record.source.lock();
    const TaskFileRecord& listed = source ? *source : record;
    const auto file = AppendElement(document, list, kFileElement);
    const auto append = [&](const wchar_t* name, const std::wstring& text) {
        AppendTextElement(document, *file, name, text);
    };
    AppendIntElement(document, *file, kDocumentIdElement, listed.document_id);
    AppendIntElement(document, *file, kFolderIdElement, listed.folder_id);
    append(kPathElement, listed.path);
    AppendIntElement(document, *file, kVersionElement, listed.version);
    if (source) {
        append(kConfigurationElement, record.label);
        if (mode == TaskType::Convert) append(kExtraElement, record.path);
        if (mode == TaskType::Print && record.related_entry) append(kExtraElement, record.extra);
    } else {
        if (!record.configuration.empty()) append(kConfigurationElement, record.configuration);
        if (mode == TaskType::Print) {
            const auto printed = printers.find(&record);
            append(kExtraElement, printed == printers.end() ? L"" : printed->second);
            AppendIntElement(document, *file, kPrintedElement, printed != printers.end());
            append(kPrintsElement, PrintsText(record, prints));
        }
    }
}

// A file of a finished Print task whose list no run has written, as the launch writes none of its own.
TaskFileRecord ReadFileElement(IXMLDOMNode& file, bool of_finished_print) {
    TaskFileRecord record;
    bool has_extra = false;
    const auto children = com::Get(file, &IXMLDOMNode::get_childNodes);
    while (const auto child = com::Get(*children, &IXMLDOMNodeList::nextNode)) {
        const std::wstring name = com::Get(*com::As<IXMLDOMElement>(child), &IXMLDOMElement::get_tagName);
        const std::wstring text = com::Get(*child, &IXMLDOMNode::get_text);
        if (name == kDocumentIdElement) record.document_id = base::LeadingInt(text);
        if (name == kFolderIdElement) record.folder_id = base::LeadingInt(text);
        if (name == kPathElement) record.path = text;
        if (name == kVersionElement) record.version = base::LeadingInt(text);
        if (name == kConfigurationElement) record.configuration = text;
        if (name == kExtraElement) {
            record.extra = text;
            has_extra = true;
        }
        if (name == kPrintedElement) record.printed = base::LeadingInt(text) != 0;
        if (name == kPrintsElement) record.prints = text;
    }
    if (of_finished_print && !has_extra && !record.printed) record.printed = false;
    return record;
}

}  // namespace

HRESULT TaskFileList::WriteListVariable(IArxTaskInstance& instance, TaskType mode,
                                        const SourceRecords* selection) const {
    return com::Attempt([&] {
        const auto document = CreateDocument();
        const auto list = com::Get(*document, &IXMLDOMDocument::createElement, com::Bstr(kListElement));
        com::Check(document->putref_documentElement(list.Get()));
        const bool is_print = mode == TaskType::Print;
        const PrintersBySource printers = is_print ? PrintersOfSources(table_.Records()) : PrintersBySource();
        const PrintsBySource prints = is_print ? PrintsOfSources(table_.Records()) : PrintsBySource();
        const auto append = [&](const TaskFileRecord& record) {
            if (!record.log_file) AppendFile(*document, *list, record, mode, printers, prints);
        };
        if (selection) {
            for (const auto& source : *selection) append(*source);
        } else {
            for (const TaskFileRecord& record : table_.Records()) append(record);
        }
        const std::wstring xml = com::Get(*document, &IXMLDOMNode::get_xml);
        return SaveTaskVar(instance, selection ? vars::kSelectionList : vars::kOutputList, xml);
    });
}

HRESULT TaskFileList::ReadListVariable(IArxTaskInstance& instance, std::vector<TaskFileRecord>& records,
                                       bool output_wanted) {
    return com::Attempt([&] {
        TaskType task_type = TaskType::Unknown;
        GetTaskType(instance, task_type);
        const bool has_outputs = output_wanted && task_type == TaskType::Convert;
        std::wstring xml;
        const HRESULT read = LoadTaskVar(instance, has_outputs ? vars::kOutputList : vars::kSelectionList, xml);
        if (read != S_OK) return read;

        // A text that does not parse leaves no document element, which is thrown.
        const auto document = CreateDocument();
        com::Get(*document, &IXMLDOMDocument::loadXML, com::Bstr(xml));
        const auto list = com::Get(*document, &IXMLDOMDocument::get_documentElement);
        const auto files = com::Get(*list, &IXMLDOMElement::getElementsByTagName, com::Bstr(kFileElement));
        while (const auto file = com::Get(*files, &IXMLDOMNodeList::nextNode))
            records.push_back(ReadFileElement(*file, output_wanted && task_type == TaskType::Print));
        return S_OK;
    });
}
