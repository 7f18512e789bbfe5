#include "sandbox/korvapp/basic/statements.h"

#include <algorithm>

#include "sandbox/korvapp/basic/expression_parser.h"
#include "sandbox/korvapp/basic/simple_statements.h"

namespace sandbox::basic {
namespace {

constexpr size_t kUnplaced = SIZE_MAX;

Expression Apply(std::wstring_view key, Expression left, Expression right) {
    return Operation(*FindOperator(key), std::move(left), std::move(right));
}

// Copies a value into a variable as it is, object or not.
void Keep(Frame& frame, const Expression& variable, Variant value) {
    variable->locate(frame).Store(std::move(value));
}

// Ends the handling of an error, and returns the instruction that had failed.
size_t LeaveHandler(Frame& frame) {
    if (!frame.failed) Raise(kResumeWithoutError);
    frame.machine.error = {};
    return *std::exchange(frame.failed, std::nullopt);
}

// A loop's two instructions: one before the body and one behind it. Each says whether the body is to run.
struct Iteration {
    std::function<bool(Frame&)> first;
    std::function<bool(Frame&)> next;
};

class BodyCompiler {
public:
    BodyCompiler(Tokens& tokens, Scope& scope) : tokens_(tokens), scope_(scope), procedure_(*scope.Current()) {}

    void Compile() {
        const std::wstring_view kind = procedure_.IsFunction() ? L"function" : L"sub";
        Exitable(kind, [&] { Block(); });
        End(kind);
        for (const auto& [key, named] : named_labels_) {
            if (procedure_.labels[named.label] != kUnplaced) continue;
            throw SyntaxError{named.first_use->line, L"Label not defined: " + named.first_use->text};
        }
    }

private:
    struct NamedLabel {
        Label label;
        const Token* first_use;
    };

    Expression Value() { return ParseExpression(tokens_, scope_); }

    void Emit(Action action) { procedure_.instructions.push_back({line_, std::move(action)}); }

    Label NewLabel() {
        procedure_.labels.push_back(kUnplaced);
        return procedure_.labels.size() - 1;
    }

    Label PlaceLabel(Label label) {
        procedure_.labels[label] = procedure_.instructions.size();
        return label;
    }

    Label LabelByName() {
        const Token& name = tokens_.TakeName();
        if (!named_labels_.contains(name.key)) named_labels_[name.key] = {NewLabel(), &name};
        return named_labels_[name.key].label;
    }

    void EmitJump(Label label) {
        Emit([=](Frame& frame) { frame.Jump(label); });
    }

    void EmitJumpIf(bool wanted, Expression condition, Label label) {
        Emit([=](Frame& frame) {
            if (IsTrue(condition->read(frame)) == wanted) frame.Jump(label);
        });
    }

    // Compiles something that "Exit <kind>" leaves.
    template <class Body>
    void Exitable(std::wstring_view kind, Body body) {
        exits_.emplace_back(kind, NewLabel());
        body();
        PlaceLabel(exits_.back().second);
        exits_.pop_back();
    }

    bool AtBlockEnd() const {
        constexpr std::wstring_view kClosers[] = {L"else", L"elseif", L"case", L"next", L"loop", L"wend"};
        if (tokens_.Is(L"end")) return tokens_.Peek(1).kind == Token::Kind::Word;
        return tokens_.AtEnd() || std::ranges::count(kClosers, tokens_.Peek().key) > 0;
    }

    // From the end of a block's opening statement up to the word that closes the block.
    void Block() {
        for (NextStatement(); !AtBlockEnd(); NextStatement()) {
            if (!DefineLabel()) Statement();
        }
    }

    void NextStatement() {
        tokens_.EndStatement();
        tokens_.SkipEmptyStatements();
        line_ = tokens_.Peek().line;
    }

    void End(std::wstring_view kind) {
        if (!tokens_.Accept(L"end") || !tokens_.Accept(kind))
            tokens_.FailExpecting(L"'end " + std::wstring(kind) + L"'");
    }

    bool DefineLabel() {
        if (!tokens_.AtLineStart() || !tokens_.Is(L":", 1) || !tokens_.AtName()) return false;
        const Label label = LabelByName();
        if (procedure_.labels[label] != kUnplaced) tokens_.Fail(L"Duplicate label");
        PlaceLabel(label);
        return true;
    }

    void Statement() {
        static constexpr std::pair<std::wstring_view, void (BodyCompiler::*)()> kStatements[] = {
            {L"if", &BodyCompiler::If},         {L"select", &BodyCompiler::Select}, {L"for", &BodyCompiler::For},
            {L"do", &BodyCompiler::Do},         {L"while", &BodyCompiler::While},   {L"with", &BodyCompiler::With},
            {L"exit", &BodyCompiler::Exit},     {L"goto", &BodyCompiler::GoTo},     {L"on", &BodyCompiler::OnError},
            {L"resume", &BodyCompiler::Resume}, {L"end", &BodyCompiler::EndRun}};
        if (!scope_.machine.HasStack()) tokens_.Fail(L"Blocks are nested too deeply");
        for (const auto& [keyword, compile] : kStatements) {
            if (tokens_.Accept(keyword)) return (this->*compile)();
        }
        if (Action action = CompileSimpleStatement(tokens_, scope_)) Emit(std::move(action));
    }

    // Compiles "condition Then", and returns the label to go to when it does not hold.
    Label Condition() {
        const Label otherwise = NewLabel();
        EmitJumpIf(false, Value(), otherwise);
        tokens_.Expect(L"then");
        return otherwise;
    }

    void If() {
        const Label end = NewLabel();
        Label otherwise = Condition();
        const bool is_block = tokens_.Is(kEndOfLine);
        const auto branch = [&] { is_block ? Block() : RestOfLine(); };
        for (;; otherwise = Condition()) {
            branch();
            EmitJump(end);
            PlaceLabel(otherwise);
            if (!is_block || !tokens_.Accept(L"elseif")) break;
        }
        if (tokens_.Accept(L"else")) branch();
        if (is_block) End(L"if");
        PlaceLabel(end);
    }

    void RestOfLine() {
        do {
            if (!tokens_.AtStatementEnd()) Statement();
        } while (tokens_.Accept(L":"));
    }

    void Select() {
        tokens_.Expect(L"case");
        const Expression value = Value();
        const Expression subject = scope_.AddLocal({value->type == VT_DISPATCH ? VARTYPE{VT_VARIANT} : value->type});
        Emit([=](Frame& frame) { subject->write(frame, value->read(frame), Assignment::Let); });
        NextStatement();
        const Label end = NewLabel();
        for (bool had_else = false; !had_else && tokens_.Accept(L"case");) {
            const Label otherwise = NewLabel();
            had_else = tokens_.Accept(L"else");
            if (!had_else) CaseTests(subject, otherwise);
            Block();
            EmitJump(end);
            PlaceLabel(otherwise);
        }
        End(L"select");
        PlaceLabel(end);
    }

    void CaseTests(const Expression& subject, Label otherwise) {
        Arguments tests;
        do {
            tests.push_back(CaseTest(subject));
        } while (tokens_.Accept(L","));
        Emit([=](Frame& frame) {
            const auto holds = [&](const Expression& test) { return IsTrue(test->read(frame)); };
            if (std::ranges::none_of(tests, holds)) frame.Jump(otherwise);
        });
    }

    Expression CaseTest(const Expression& subject) {
        if (tokens_.Accept(L"is")) {
            if (tokens_.Peek().key.find_first_of(L"<=>") != 0) tokens_.FailExpecting(L"a comparison");
            const std::wstring& relation = tokens_.Take().key;
            return Apply(relation, subject, Value());
        }
        const Expression first = Value();
        if (!tokens_.Accept(L"to")) return Apply(L"=", subject, first);
        return Apply(L"and", Apply(L">=", subject, first), Apply(L"<=", subject, Value()));
    }

    void For() {
        const bool each = tokens_.Accept(L"each");
        const Token& name = tokens_.Peek();
        const Expression variable = ParseVariable(tokens_, scope_);
        if (!counters_.insert(name.key).second) tokens_.Fail(L"For control variable already in use: " + name.text);
        const Iteration iteration = each ? Visiting(variable) : Counting(variable);
        Exitable(L"for", [&] {
            Emit([first = iteration.first, end = exits_.back().second](Frame& frame) {
                if (!first(frame)) frame.Jump(end);
            });
            const Label body = PlaceLabel(NewLabel());
            Block();
            tokens_.Expect(L"next");
            if (!tokens_.AtStatementEnd()) tokens_.Expect(name.key);
            Emit([next = iteration.next, body](Frame& frame) {
                if (next(frame)) frame.Jump(body);
            });
        });
        counters_.erase(name.key);
    }

    Iteration Counting(const Expression& counter) {
        const VARTYPE type = counter->type;
        if (IsArray(type) || type == VT_BSTR || type == VT_BOOL || type == VT_DISPATCH) tokens_.Fail(L"Type mismatch");
        tokens_.Expect(L"=");
        const Expression from = Value();
        tokens_.Expect(L"to");
        const Expression to = Value();
        const Expression by = tokens_.Accept(L"step") ? Value() : Fixed(Convert(1, VT_I2));
        const Expression limit = scope_.AddLocal(), step = scope_.AddLocal();
        const Expression advanced = Apply(L"+", counter, step);
        const auto within = [=](Frame& frame) {
            const double left = AsDouble(limit->read(frame)) - AsDouble(counter->read(frame));
            return AsDouble(step->read(frame)) < 0 ? left <= 0 : left >= 0;
        };
        const auto first = [=](Frame& frame) {
            const auto number = [&](const Expression& value) { return Convert(AsNumber(value->read(frame)), type); };
            const Variant start = number(from);
            Keep(frame, limit, number(to));
            Keep(frame, step, number(by));
            Keep(frame, counter, start);
            return within(frame);
        };
        const auto next = [=](Frame& frame) {
            if (step->read(frame).vt == VT_EMPTY) Raise(kLoopNotInitialized);
            Keep(frame, counter, advanced->read(frame));
            return within(frame);
        };
        return {first, next};
    }

    Iteration Visiting(const Expression& element) {
        tokens_.Expect(L"in");
        const Expression group = Value();
        if (element->type != VT_VARIANT && (element->type != VT_DISPATCH || IsArray(group->type))) {
            tokens_.Fail(L"For Each control variable must be Variant, or Object for a collection");
        }
        if (!IsArray(group->type) && group->type != VT_VARIANT && group->type != VT_DISPATCH) {
            tokens_.Fail(L"For Each may only iterate over a collection or an array");
        }
        const Expression items = scope_.AddLocal(), index = scope_.AddLocal({VT_I4});
        const auto next = [=](Frame& frame) {
            const Place array = items->locate(frame);
            const VARIANT& held = *static_cast<VARIANT*>(array.data);
            if (!IsArray(held.vt)) Raise(kLoopNotInitialized);
            const long at = AsLong(index->read(frame));
            const bool more = static_cast<ULONG>(at) < held.parray->rgsabound->cElements;
            Keep(frame, element, more ? ElementAt(array, {at}).Load() : Blank(element->type));
            Keep(frame, index, at + 1);
            return more;
        };
        const auto first = [=](Frame& frame) {
            Keep(frame, items, ArrayOf(VT_VARIANT, ItemsOf(group->read(frame))));
            Keep(frame, index, 0);
            return next(frame);
        };
        return {first, next};
    }

    // Compiles the While or Until of a Do loop, if there is one.
    bool LoopTest() {
        const bool until = tokens_.Accept(L"until");
        if (!until && !tokens_.Accept(L"while")) return false;
        EmitJumpIf(until, Value(), exits_.back().second);
        return true;
    }

    void Do() {
        Exitable(L"do", [&] {
            const Label top = PlaceLabel(NewLabel());
            const bool tested = LoopTest();
            Block();
            tokens_.Expect(L"loop");
            if (!tested) LoopTest();
            EmitJump(top);
        });
    }

    void While() {
        const Label top = PlaceLabel(NewLabel()), end = NewLabel();
        EmitJumpIf(false, Value(), end);
        Block();
        tokens_.Expect(L"wend");
        EmitJump(top);
        PlaceLabel(end);
    }

    void With() {
        const Expression value = Value();
        if (value->type != VT_DISPATCH && value->type != VT_VARIANT) tokens_.Fail(L"With needs an object");
        const Expression object = scope_.AddLocal({VT_DISPATCH});
        Emit([=](Frame& frame) { Keep(frame, object, value->read(frame)); });
        scope_.with_objects.push_back(object);
        Block();
        scope_.with_objects.pop_back();
        End(L"with");
        Emit([=](Frame& frame) { Keep(frame, object, Blank(VT_DISPATCH)); });
    }

    void Exit() {
        const auto found =
            std::find_if(exits_.rbegin(), exits_.rend(), [&](auto& exit) { return tokens_.Is(exit.first); });
        if (found == exits_.rend()) tokens_.Fail(L"Exit " + tokens_.Peek().text + L" is not allowed here");
        tokens_.Take();
        Emit([label = found->second, returns = *found == exits_.front()](Frame& frame) {
            if (returns && frame.on_error != Frame::OnError::Fail) frame.machine.error = {};
            frame.Jump(label);
        });
    }

    void GoTo() { EmitJump(LabelByName()); }

    void EndRun() {
        Emit([](Frame&) { throw EndOfRun(); });
    }

    bool AcceptZero() {
        if (tokens_.Peek().text != L"0") return false;
        tokens_.Take();
        return true;
    }

    void OnError() {
        tokens_.Expect(L"error");
        const bool resumes = tokens_.Accept(L"resume");
        tokens_.Expect(resumes ? L"next" : L"goto");
        using enum Frame::OnError;
        const Frame::OnError mode = resumes ? ResumeNext : AcceptZero() ? Fail : GoTo;
        Emit([mode, handler = mode == GoTo ? LabelByName() : 0](Frame& frame) {
            frame.on_error = mode;
            frame.handler = handler;
            frame.machine.error = {};
        });
    }

    void Resume() {
        if (tokens_.AtName()) {
            return Emit([label = LabelByName()](Frame& frame) {
                LeaveHandler(frame);
                frame.Jump(label);
            });
        }
        Emit([skips = tokens_.Accept(L"next")](Frame& frame) { frame.next = LeaveHandler(frame) + skips; });
    }

    Tokens& tokens_;
    Scope& scope_;
    Procedure& procedure_;
    int line_ = 0;  // Of the statement that is being compiled.
    std::map<std::wstring, NamedLabel> named_labels_;
    std::vector<std::pair<std::wstring_view, Label>> exits_;
    std::set<std::wstring> counters_;
};

}  // namespace

void CompileBody(Tokens& tokens, Scope& scope) {
    BodyCompiler(tokens, scope).Compile();
}

}  // namespace sandbox::basic
