// Clang's own verdict for each overloaded call in the lesson's code, at build
// time: every candidate that Sema puts in the call's overload set, viable or
// not and why (the note clang itself prints for it), the deduced template
// arguments, each argument's conversion sequence with its rank, the winner,
// and the rule of [over.match.best] that made it beat each viable loser.
// Written as one JSON file, keyed by the call's file:line:column and by the
// function it calls.
//
// After a unit is parsed, each call the lesson wrote is resolved again by
// clang's own Sema with the operands as written: the candidate set is built by
// the functions Sema builds it with for that kind of call, and read, never
// ranked here. A call that clang resolves differently now than the parse did
// is reported as a disagreement, not covered up.
//
// Usage: verdicts --source <dir> --build <dir> --out <json> [--lesson <dir>[,<dir>...]]...
//                 [--commands <compile_commands.json>] [--resource-dir <dir>]
//                 [--cxx-library <dir>]...
//                 [--unit <file>]... [--jobs <n>] [--keep-going]
// --keep-going: write what the units gave when one does not compile (its
// calls that fail are reported with the candidates clang had for them).
//
// The file: { "calls": { "<file>:<line>:<column>": { "<function>(<params>)":
// verdict } }, "libraryCalls": { "<library file>:<line>:<column>": ... } },
// a verdict being { form (call, member call, operator, construction, list
// initialisation, implicit conversion), caller, called and asWritten (the
// function as clang names it in full, and as the call spells it), arguments
// (type, typeFull, typeShort), result (success, ambiguous, ...),
// agreesWithParse, candidates: [ { function (name, shortName, type,
// canonical, signature, shortSignature, symbol, kind, kindExact,
// templateArguments), viable, rewritten, reversed, reversedNotAdded,
// failure, deduction, constraints, conversions: [ { argument, kind, rank,
// steps, from, to (each also Full and Short), ... } ], notes (clang's own),
// best, lostBecause (clause, rule, betterForConversions) or
// versusFirstAmbiguous } ], omittedBuiltins }; a library's call also has
// instantiatedBy (the lesson's calls whose instantiation made it).
#include <clang/AST/ASTConsumer.h>
#include <clang/AST/ASTContext.h>
#include <clang/AST/ExprCXX.h>
#include <clang/AST/GlobalDecl.h>
#include <clang/AST/Mangle.h>
#include <clang/AST/RecursiveASTVisitor.h>
#include <clang/Basic/Diagnostic.h>
#include <clang/Basic/SourceManager.h>
#include <clang/Frontend/CompilerInstance.h>
#include <clang/Frontend/FrontendAction.h>
#include <clang/Sema/Initialization.h>
#include <clang/Sema/Lookup.h>
#include <clang/Sema/Overload.h>
#include <clang/Sema/Scope.h>
#include <clang/Sema/Sema.h>
#include <clang/Sema/Template.h>
#include <clang/Tooling/ArgumentsAdjusters.h>
#include <clang/Tooling/JSONCompilationDatabase.h>
#include <clang/Tooling/Tooling.h>
#include <llvm/ADT/SmallString.h>
#include <llvm/Support/FileSystem.h>
#include <llvm/Support/FormatVariadic.h>
#include <llvm/Support/JSON.h>
#include <llvm/Support/Path.h>
#include <llvm/Support/raw_ostream.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace clang;

namespace {

struct Options
{
    std::string source, build, out, commands, resourceDir;
    // The C++ library's header folders, in place of the one clang would find.
    std::vector<std::string> cxxLibrary;
    std::vector<std::string> lesson, units;
    unsigned jobs = 4;
    bool keepGoing = false;
};

// Every verdict of every unit, by call site and then by the function called:
// a header's call is the same in every unit that instantiates it.
using Verdicts = std::map<std::string, std::map<std::string, llvm::json::Object>>;
// The lesson's calls, and the calls that the library's instantiations make
// back into the lesson's functions (at the library's sites).
struct Found
{
    Verdicts calls, library;
};

// The notes clang writes about a candidate set, as it would print them.
class NoteCapture : public DiagnosticConsumer
{
public:
    std::vector<std::string> notes;

    void HandleDiagnostic(DiagnosticsEngine::Level level, const Diagnostic& info) override
    {
        DiagnosticConsumer::HandleDiagnostic(level, info);
        if (level != DiagnosticsEngine::Note)
            return;
        llvm::SmallString<256> text;
        info.FormatDiagnostic(text);
        notes.emplace_back(text.str());
    }
};

// Clang's enumerators in words, as its own diagnostics and the standard say
// them. Naming only: the ranks and kinds themselves are clang's.
const char* conversionStep(ImplicitConversionKind kind)
{
    switch (kind) {
    case ICK_Identity:
        return "identity";
    case ICK_Lvalue_To_Rvalue:
        return "lvalue-to-rvalue";
    case ICK_Array_To_Pointer:
        return "array-to-pointer";
    case ICK_Function_To_Pointer:
        return "function-to-pointer";
    case ICK_Function_Conversion:
        return "function pointer conversion";
    case ICK_Qualification:
        return "qualification adjustment";
    case ICK_Integral_Promotion:
        return "integral promotion";
    case ICK_Floating_Promotion:
        return "floating-point promotion";
    case ICK_Complex_Promotion:
        return "complex promotion";
    case ICK_Integral_Conversion:
        return "integral conversion";
    case ICK_Floating_Conversion:
        return "floating-point conversion";
    case ICK_Complex_Conversion:
        return "complex conversion";
    case ICK_Floating_Integral:
        return "floating-integral conversion";
    case ICK_Pointer_Conversion:
        return "pointer conversion";
    case ICK_Pointer_Member:
        return "pointer-to-member conversion";
    case ICK_Boolean_Conversion:
        return "boolean conversion";
    case ICK_Derived_To_Base:
        return "derived-to-base conversion";
    default:
        return "other (clang's ImplicitConversionKind)";
    }
}

const char* rankName(ImplicitConversionRank rank)
{
    switch (rank) {
    case ICR_Exact_Match:
        return "exact match";
    case ICR_Promotion:
        return "promotion";
    case ICR_Conversion:
        return "conversion";
    default:
        return "other (clang's ImplicitConversionRank)";
    }
}

const char* failureName(unsigned kind)
{
    static const char* const names[] = {"too many arguments",
                                        "too few arguments",
                                        "bad conversion",
                                        "bad deduction",
                                        "trivial conversion",
                                        "illegal constructor",
                                        "bad final conversion",
                                        "final conversion not exact",
                                        "bad target",
                                        "enable_if",
                                        "explicit",
                                        "address not available",
                                        "inherited constructor slice",
                                        "object address space mismatch",
                                        "constraints not satisfied"};
    return kind < std::size(names) ? names[kind] : "other (clang's OverloadFailureKind)";
}

const char* deductionName(unsigned result)
{
    static const char* const names[] = {"success",
                                        "invalid",
                                        "instantiation depth",
                                        "incomplete",
                                        "incomplete pack",
                                        "inconsistent",
                                        "underqualified",
                                        "substitution failure",
                                        "deduced mismatch",
                                        "deduced mismatch nested",
                                        "non-deduced mismatch",
                                        "too many arguments",
                                        "too few arguments",
                                        "invalid explicit arguments",
                                        "non-dependent conversion failure",
                                        "constraints not satisfied",
                                        "miscellaneous deduction failure",
                                        "CUDA target mismatch"};
    return result < std::size(names) ? names[result] : "other (clang's TemplateDeductionResult)";
}

// The file relative to the source tree when it is in one of the lesson's
// folders, else empty. What the build folder holds is not the lesson's,
// unless a lesson folder is in it (a test's probes). A lesson folder may lie
// outside the tree (a probe's, in a build folder elsewhere): its files are
// then named from the tree with '..', as the folder is.
std::string lessonPath(const Options& options, llvm::StringRef path)
{
    namespace fs = std::filesystem;
    const std::string relative =
        fs::path(path.str()).lexically_relative(options.source).generic_string();
    if (relative.empty())
        return {};
    const bool built = path.startswith(options.build + "/");
    for (const auto& dir : options.lesson) {
        const std::string folder = fs::path(dir).lexically_normal().generic_string();
        const std::string absolute =
            (fs::path(options.source) / dir).lexically_normal().generic_string();
        if (llvm::StringRef(relative).startswith(folder + "/") &&
            (!built || llvm::StringRef(absolute).startswith(options.build + "/")))
            return relative;
    }
    return {};
}

class Unit
{
public:
    Unit(CompilerInstance& compiler, const Options& options, Found& found)
        : ci(compiler), sema(compiler.getSema()), context(compiler.getASTContext()),
          sources(compiler.getSourceManager()), options(options), verdicts(found.calls),
          library(found.library), policy(context.getPrintingPolicy()), reading(policy), full(policy)
    {
        policy.SuppressTemplateArgsInCXXConstructors = true;
        // For reading: what the lesson does not write (the anonymous
        // namespace, std::__cxx11, default template arguments, _Tp) left out.
        reading = policy;
        reading.SuppressUnwrittenScope = true;
        reading.SuppressInlineNamespace = true;
        reading.SuppressDefaultTemplateArgs = true;
        reading.CleanUglifiedParameters = true;
        full = policy;
        full.PrintCanonicalTypes = true;
        full.FullyQualifiedName = true;
    }

    // The file relative to the source tree when it is one of the lesson's.
    std::string lessonFile(SourceLocation location) const
    {
        const auto spelled = sources.getFileLoc(location);
        const auto* entry = sources.getFileEntryForID(sources.getFileID(spelled));
        if (!entry)
            return {};
        llvm::SmallString<256> path(entry->tryGetRealPathName());
        if (path.empty())
            path = entry->getName();
        llvm::sys::path::remove_dots(path, true);
        return lessonPath(options, path);
    }

    std::string site(SourceLocation location) const
    {
        const auto spelled = sources.getFileLoc(location);
        return lessonFile(spelled) + ":" + std::to_string(sources.getSpellingLineNumber(spelled)) +
               ":" + std::to_string(sources.getSpellingColumnNumber(spelled));
    }

    std::string typeName(QualType type) const { return type.getAsString(policy); }

    // The name with its template arguments, as clang prints it.
    std::string functionName(const FunctionDecl* function) const
    {
        std::string text;
        llvm::raw_string_ostream out(text);
        function->printQualifiedName(out, policy);
        if (const auto* args = function->getTemplateSpecializationArgs())
            printTemplateArgumentList(out, args->asArray(), policy);
        return out.str();
    }

    // The key of a called function: its name and its parameters' types.
    std::string functionKey(const FunctionDecl* function) const
    {
        std::string text = functionName(function) + "(";
        for (unsigned i = 0; i < function->getNumParams(); ++i)
            text += (i ? ", " : "") + typeName(function->getParamDecl(i)->getType());
        return text + ")";
    }

    // The type spelt as the call wrote it where the call has it: an operand
    // whose type is the same type (clang's canonical types compare) gives
    // its own spelling (std::string, std::vector<int>::iterator), with the
    // given type's own qualifiers and reference kept.
    QualType resugar(QualType type) const
    {
        const QualType bare = type.getNonReferenceType();
        const auto canonical = context.getCanonicalType(bare).getUnqualifiedType();
        for (const auto* arg : sugarArgs) {
            const QualType spelt = arg->getType();
            if (spelt->isDependentType() ||
                context.getCanonicalType(spelt).getUnqualifiedType() != canonical)
                continue;
            QualType out =
                context.getQualifiedType(spelt.getUnqualifiedType(), bare.getLocalQualifiers());
            if (type->isLValueReferenceType())
                out = context.getLValueReferenceType(out);
            else if (type->isRValueReferenceType())
                out = context.getRValueReferenceType(out);
            return out;
        }
        return type;
    }

    // A typedef's or alias's name kept (std::string, std::vector<int>::iterator,
    // each printed with its whole scope), anything else as clang names the
    // type itself (std::basic_ostream<char> where the library wrote
    // basic_ostream<_CharT, _Traits> inside namespace std): a name that reads
    // the same anywhere.
    QualType readable(QualType type) const
    {
        const auto qualifiers = type.getLocalQualifiers();
        const auto* bare = type.getTypePtr();
        QualType out;
        if (const auto* reference = dyn_cast<LValueReferenceType>(bare))
            out = context.getLValueReferenceType(readable(reference->getPointeeTypeAsWritten()));
        else if (const auto* reference = dyn_cast<RValueReferenceType>(bare))
            out = context.getRValueReferenceType(readable(reference->getPointeeTypeAsWritten()));
        else if (const auto* pointer = dyn_cast<PointerType>(bare))
            out = context.getPointerType(readable(pointer->getPointeeType()));
        else if (const auto* elaborated = dyn_cast<ElaboratedType>(bare))
            out = readable(elaborated->getNamedType());
        else if (isa<TypedefType>(bare) || bare->isDependentType())
            return type;
        else
            return type.getCanonicalType();
        return context.getQualifiedType(out, qualifiers);
    }

    std::string shortType(QualType type) const
    {
        return readable(resugar(type)).getAsString(reading);
    }
    std::string fullType(QualType type) const { return type.getCanonicalType().getAsString(full); }

    // The name for reading: clang's printing with the reading policy, the
    // template arguments as the call wrote them where it did, else with the
    // operands' spelling of the same type.
    llvm::SmallVector<TemplateArgument, 4> speltArguments(const TemplateArgumentList& args) const
    {
        llvm::SmallVector<TemplateArgument, 4> spelt;
        for (unsigned i = 0; i < args.size(); ++i) {
            const auto& arg = args.get(i);
            const auto* written =
                i < sugarTemplateArgs.size() ? &sugarTemplateArgs[i].getArgument() : nullptr;
            if (written && (written->structurallyEquals(arg) ||
                            (written->getKind() == TemplateArgument::Type &&
                             arg.getKind() == TemplateArgument::Type &&
                             context.hasSameType(written->getAsType(), arg.getAsType()))))
                spelt.push_back(*written);
            else if (arg.getKind() == TemplateArgument::Type)
                spelt.push_back(TemplateArgument(readable(resugar(arg.getAsType()))));
            else
                spelt.push_back(arg);
        }
        return spelt;
    }

    std::string shortName(const FunctionDecl* function) const
    {
        std::string text;
        llvm::raw_string_ostream out(text);
        function->printQualifiedName(out, reading);
        if (const auto* args = function->getTemplateSpecializationArgs())
            printTemplateArgumentList(out, speltArguments(*args), reading);
        return out.str();
    }

    std::string shortSignature(const FunctionDecl* function) const
    {
        std::string text = shortName(function) + "(";
        for (unsigned i = 0; i < function->getNumParams(); ++i)
            text += (i ? ", " : "") + shortType(function->getParamDecl(i)->getType());
        return text + ")";
    }

    // What a function is, in one word for the learner: the role it has in
    // the call first (inserted by the compiler, or rewritten), then what
    // kind of declaration clang has for it.
    enum class Role { Called, Rewritten, Conversion };
    const char* exactKind(const FunctionDecl* function, Role role) const
    {
        if (role == Role::Conversion)
            return "implicit conversion";
        if (role == Role::Rewritten)
            return "rewritten operator";
        if (const auto* pattern = function->getDescribedFunctionTemplate())
            return lessonFile(pattern->getLocation()).empty() ? "library template"
                                                              : "the lesson's template";
        if (function->getTemplateSpecializationKind() == TSK_ExplicitSpecialization &&
            function->getPrimaryTemplate())
            return "explicit specialisation";
        if (const auto* primary = function->getPrimaryTemplate())
            return lessonFile(primary->getLocation()).empty()
                       ? "specialisation of a library template"
                       : "instantiation of the lesson's template";
        if (isa<CXXMethodDecl>(function))
            return "member function";
        return "plain function";
    }

    llvm::json::Object describeFunction(const FunctionDecl* function,
                                        Role role = Role::Called) const
    {
        // A template's own parameter types as declared (T *): canonical, they
        // would lose their parameters' names (type-parameter-0-0 *).
        const bool pattern = function->getDescribedFunctionTemplate() != nullptr;
        std::string signature = functionName(function) + "(";
        for (unsigned i = 0; i < function->getNumParams(); ++i) {
            const auto type = function->getParamDecl(i)->getType();
            signature += (i ? ", " : "") + typeName(pattern ? type : type.getCanonicalType());
        }
        llvm::json::Object out{{"name", functionName(function)},
                               {"type", typeName(function->getType())},
                               {"canonical", typeName(function->getType().getCanonicalType())},
                               {"signature", signature + ")"}};
        const char* kind = "plain";
        if (function->getDescribedFunctionTemplate())
            kind = "template";
        else if (function->getTemplateSpecializationKind() == TSK_ExplicitSpecialization)
            kind = "explicit specialisation";
        else if (function->isTemplateInstantiation())
            kind = "instantiation";
        out["kind"] = kind;
        out["kindExact"] = exactKind(function, role);
        out["shortName"] = shortName(function);
        out["shortSignature"] = shortSignature(function);
        if (isa<CXXMethodDecl>(function))
            out["member"] = true;
        if (function->isDeleted())
            out["deleted"] = true;
        if (function->isDefaulted())
            out["defaulted"] = true;
        if (const auto* args = function->getTemplateSpecializationArgs()) {
            const auto* params = function->getPrimaryTemplate()->getTemplateParameters();
            const auto spelt = speltArguments(*args);
            llvm::json::Array deduced;
            for (unsigned i = 0; i < args->size() && i < params->size(); ++i) {
                std::string value, reads;
                llvm::raw_string_ostream text(value), shortText(reads);
                args->get(i).print(policy, text, true);
                spelt[i].print(reading, shortText, true);
                llvm::json::Object argument{{"parameter", params->getParam(i)->getName().str()},
                                            {"argument", text.str()},
                                            {"argumentShort", shortText.str()}};
                if (args->get(i).getKind() == TemplateArgument::Type)
                    argument["argumentFull"] = fullType(args->get(i).getAsType());
                deduced.push_back(std::move(argument));
            }
            out["templateArguments"] = std::move(deduced);
        }
        // The symbol that a call of it links to, as clang mangles it.
        if (!function->isDependentContext() && !isa<CXXDestructorDecl>(function)) {
            std::string symbol;
            llvm::raw_string_ostream text(symbol);
            // A constructor as it makes a complete object (the C1 symbol); but
            // where clang's code generator uses the base-object constructor
            // for it (C2: constructor aliases on, no virtual bases, and a
            // definition every unit may drop, inline or a template's), that.
            if (const auto* constructor = dyn_cast<CXXConstructorDecl>(function))
                mangler->mangleName(
                    GlobalDecl(constructor, ci.getCodeGenOpts().CXXCtorDtorAliases &&
                                                    constructor->getParent()->getNumVBases() == 0 &&
                                                    context.GetGVALinkageForFunction(constructor) ==
                                                        GVA_DiscardableODR
                                                ? Ctor_Base
                                                : Ctor_Complete),
                    text);
            else
                mangler->mangleName(GlobalDecl(function), text);
            out["symbol"] = text.str();
        }
        const auto location = sources.getFileLoc(function->getLocation());
        if (const auto file = lessonFile(location); !file.empty())
            out["declared"] = site(location);
        return out;
    }

    // from and to as clang prints them, in full and for reading.
    void describeTypes(llvm::json::Object& out, QualType from, QualType to) const
    {
        out["from"] = typeName(from);
        out["fromFull"] = fullType(from);
        out["fromShort"] = shortType(from);
        out["to"] = typeName(to);
        out["toFull"] = fullType(to);
        out["toShort"] = shortType(to);
    }

    llvm::json::Object describeStandard(const StandardConversionSequence& sequence) const
    {
        llvm::json::Array steps;
        for (const unsigned step : {sequence.First, sequence.Second, sequence.Third})
            if (step != ICK_Identity)
                steps.push_back(conversionStep(static_cast<ImplicitConversionKind>(step)));
        llvm::json::Object out{{"rank", rankName(sequence.getRank())}, {"steps", std::move(steps)}};
        describeTypes(out, sequence.getFromType(), sequence.getToType(2));
        if (sequence.ReferenceBinding) {
            out["referenceBinding"] = true;
            out["directBinding"] = static_cast<bool>(sequence.DirectBinding);
            out["bindsToRvalue"] = static_cast<bool>(sequence.BindsToRvalue);
        }
        return out;
    }

    llvm::json::Object describeConversion(const ImplicitConversionSequence& conversion) const
    {
        if (!conversion.isInitialized())
            return llvm::json::Object{{"kind", "not formed"}};
        if (conversion.isStandard()) {
            auto out = describeStandard(conversion.Standard);
            out["kind"] = "standard";
            return out;
        }
        if (conversion.isUserDefined()) {
            const auto& user = conversion.UserDefined;
            llvm::json::Object out{{"kind", "user-defined"},
                                   {"rank", "user-defined"},
                                   {"before", describeStandard(user.Before)},
                                   {"after", describeStandard(user.After)}};
            describeTypes(out, user.Before.getFromType(), user.After.getToType(2));
            if (user.ConversionFunction)
                out["by"] = describeFunction(user.ConversionFunction, Role::Conversion);
            return out;
        }
        if (conversion.isEllipsis())
            return llvm::json::Object{{"kind", "ellipsis"}, {"rank", "ellipsis"}};
        if (conversion.isAmbiguous())
            return llvm::json::Object{{"kind", "ambiguous"}};
        llvm::json::Object out{{"kind", "bad"}};
        describeTypes(out, conversion.Bad.getFromType(), conversion.Bad.getToType());
        return out;
    }

    // The called function as the call spells it: its qualifier and template
    // arguments as written (std::string, not std::basic_string<char>), and
    // its type as the call sees it.
    llvm::json::Object asWrittenAtCall(const DeclRefExpr* reference) const
    {
        std::string name;
        llvm::raw_string_ostream out(name);
        if (const auto* qualifier = reference->getQualifier())
            qualifier->print(out, policy);
        out << reference->getNameInfo().getAsString();
        if (reference->hasExplicitTemplateArgs())
            printTemplateArgumentList(out, reference->template_arguments(), policy);
        return llvm::json::Object{{"name", out.str()}, {"type", typeName(reference->getType())}};
    }

    // The notes clang writes for one candidate of the set.
    std::vector<std::string> notesFor(OverloadCandidateSet& set, OverloadCandidate& candidate,
                                      llvm::ArrayRef<Expr*> args, llvm::StringRef opcode,
                                      SourceLocation location)
    {
        return captureNotes(
            location, [&] { set.NoteCandidates(sema, args, {&candidate}, opcode, location); });
    }

    // The notes that clang writes while note() runs, captured.
    template <class F> std::vector<std::string> captureNotes(SourceLocation location, F note)
    {
        auto& diagnostics = sema.getDiagnostics();
        NoteCapture capture;
        auto* previous = diagnostics.getClient();
        auto owned = diagnostics.takeClient();
        diagnostics.setClient(&capture, false);
        // A note is shown only after a diagnostic that was: this one opens
        // them, and is not itself kept.
        diagnostics.Report(location, carrier);
        capture.notes.clear();
        note();
        diagnostics.setClient(owned ? owned.release() : previous, owned != nullptr);
        return std::move(capture.notes);
    }

    // Why the winner beat a viable loser. The overall answer is clang's
    // (isBetterOverloadCandidate on the two candidates). Which bullet of
    // [over.match.best]/2 gave it is found by walking the bullets in the
    // standard's order and asking clang each one's question where it answers
    // it: the conversion sequences through the same comparison on copies of
    // the two candidates that keep only their conversions (as built-in
    // candidates have: no function, so no later bullet applies), then per
    // argument; partial ordering through getMoreSpecializedTemplate;
    // constraints through IsAtLeastAsConstrained. Whether a candidate is a
    // template specialisation or rewritten is clang's data about it. What is
    // ours is only the order of the walk (2.1, 2.4, 2.5, 2.6, 2.8, 2.9); the
    // bullets for conversion functions' results (2.2, 2.3), inherited
    // constructors (2.7) and deduction guides (2.10) are not asked, and a
    // choice they made reads "none of the bullets asked decides".
    llvm::json::Object decide(const OverloadCandidate& winner, const OverloadCandidate& loser,
                              OverloadCandidateSet::CandidateSetKind kind, SourceLocation location)
    {
        llvm::json::Object out;
        out["clangPrefersWinner"] = isBetterOverloadCandidate(sema, winner, loser, location, kind);
        const auto conversionsOnly =
            [](const OverloadCandidate& candidate,
               llvm::MutableArrayRef<ImplicitConversionSequence> conversions) {
                OverloadCandidate copy = candidate;
                copy.Function = nullptr;
                copy.IsSurrogate = false;
                copy.IgnoreObjectArgument = false;
                copy.RewriteKind = CRK_None;
                copy.Conversions = conversions;
                return copy;
            };
        const auto better = [&](const OverloadCandidate& a, const OverloadCandidate& b) {
            return isBetterOverloadCandidate(sema, a, b, location, kind);
        };
        const auto w = conversionsOnly(winner, winner.Conversions);
        const auto l = conversionsOnly(loser, loser.Conversions);
        if (winner.Conversions.size() == loser.Conversions.size() && better(w, l) &&
            !better(l, w)) {
            llvm::json::Array arguments;
            for (unsigned i = 0; i < winner.Conversions.size(); ++i) {
                const auto wi = conversionsOnly(winner, winner.Conversions.slice(i, 1));
                const auto li = conversionsOnly(loser, loser.Conversions.slice(i, 1));
                if (better(wi, li))
                    arguments.push_back(static_cast<int64_t>(i));
            }
            out["clause"] = "[over.match.best]/2.1, [over.ics.rank]";
            out["rule"] =
                "a better conversion sequence for at least one argument and no worse one for any";
            out["betterForConversions"] = std::move(arguments);
            return out;
        }
        if (better(l, w)) {
            out["rule"] =
                "clang ranks the loser's conversions better: the walk cannot explain this choice";
            return out;
        }
        const auto* wf = winner.Function;
        const auto* lf = loser.Function;
        if (!wf || !lf) {
            out["rule"] = "conversions equal; a built-in candidate: no further question asked";
            return out;
        }
        const bool wTemplate = wf->getPrimaryTemplate() != nullptr;
        const bool lTemplate = lf->getPrimaryTemplate() != nullptr;
        if (!wTemplate && lTemplate) {
            out["clause"] = "[over.match.best]/2.4";
            out["rule"] = "conversions equal; the winner is no function template specialisation "
                          "and the loser is one";
            return out;
        }
        if (wTemplate && lTemplate) {
            auto* more = sema.getMoreSpecializedTemplate(
                wf->getPrimaryTemplate(), lf->getPrimaryTemplate(), location, TPOC_Call,
                winner.ExplicitCallArguments, loser.ExplicitCallArguments,
                winner.isReversed() != loser.isReversed());
            if (!more)
                out["partialOrdering"] = "neither template is more specialised [temp.func.order]";
            if (more == wf->getPrimaryTemplate()) {
                out["clause"] = "[over.match.best]/2.5, [temp.func.order]";
                out["rule"] = "conversions equal; partial ordering finds the winner's template "
                              "more specialised";
                return out;
            }
        }
        if (!wTemplate && !lTemplate) {
            llvm::SmallVector<const Expr*, 1> wc, lc;
            wf->getAssociatedConstraints(wc);
            lf->getAssociatedConstraints(lc);
            bool wAtLeast = false, lAtLeast = false;
            if ((!wc.empty() || !lc.empty()) &&
                !sema.IsAtLeastAsConstrained(const_cast<FunctionDecl*>(wf), wc,
                                             const_cast<FunctionDecl*>(lf), lc, wAtLeast) &&
                !sema.IsAtLeastAsConstrained(const_cast<FunctionDecl*>(lf), lc,
                                             const_cast<FunctionDecl*>(wf), wc, lAtLeast) &&
                wAtLeast && !lAtLeast) {
                out["clause"] = "[over.match.best]/2.6, [temp.constr.order]";
                out["rule"] = "conversions equal; the winner is more constrained";
                return out;
            }
        }
        if (winner.RewriteKind == CRK_None && loser.RewriteKind != CRK_None) {
            out["clause"] = "[over.match.best]/2.8";
            out["rule"] =
                "conversions equal; the loser is a rewritten candidate and the winner is not";
            return out;
        }
        if (winner.RewriteKind != CRK_None && loser.RewriteKind != CRK_None &&
            !winner.isReversed() && loser.isReversed()) {
            out["clause"] = "[over.match.best]/2.9";
            out["rule"] = "conversions equal; both rewritten, the loser with reversed parameters "
                          "and the winner not";
            return out;
        }
        out["rule"] = out.getBoolean("clangPrefersWinner").getValueOr(false)
                          ? "none of the bullets asked decides; clang's comparison alone chose"
                          : "none of the bullets asked decides, and clang prefers neither";
        return out;
    }

    // Reads a candidate set that clang has built for the call.
    // called is what the parse chose, null where it chose nothing (a call
    // that does not compile); asWritten names it as the call spells it, and
    // templateArgs are its template arguments as written.
    void report(OverloadCandidateSet& set, llvm::ArrayRef<Expr*> args, const FunctionDecl* called,
                llvm::json::Object asWritten, const FunctionDecl* caller, SourceLocation location,
                llvm::StringRef opcode, llvm::json::Object written,
                llvm::ArrayRef<TemplateArgumentLoc> templateArgs = {})
    {
        sugarArgs = args;
        sugarTemplateArgs = templateArgs;
        OverloadCandidateSet::iterator best;
        const auto result = set.BestViableFunction(sema, location, best);
        // Non-viable built-in operators are left out, as clang's notes leave them.
        auto shown = set.CompleteCandidates(sema, OCD_AllCandidates, args, location);
        unsigned omitted = 0;
        for (auto& candidate : set)
            if (!candidate.Viable && !candidate.Function && !candidate.IsSurrogate)
                ++omitted;

        // An ambiguous set has no best: its viable candidates are each set
        // against the first of them that clang lists.
        OverloadCandidate* firstViable = nullptr;
        for (auto* candidate : shown)
            if (candidate->Viable && !firstViable)
                firstViable = candidate;
        llvm::json::Array candidates;
        for (auto* candidate : shown) {
            llvm::json::Object out;
            if (candidate->Function) {
                out["function"] = describeFunction(
                    candidate->Function, reportingConversion                  ? Role::Conversion
                                         : candidate->RewriteKind != CRK_None ? Role::Rewritten
                                                                              : Role::Called);
                if (auto constraints = describeConstraints(*candidate, location))
                    out["constraints"] = std::move(*constraints);
            } else {
                llvm::json::Array params;
                for (unsigned i = 0; i < candidate->Conversions.size(); ++i)
                    params.push_back(typeName(candidate->BuiltinParamTypes[i]));
                out["function"] = llvm::json::Object{{"kind", "built-in"},
                                                     {"kindExact", "built-in operator"},
                                                     {"parameters", std::move(params)}};
            }
            out["viable"] = static_cast<bool>(candidate->Viable);
            if (candidate->RewriteKind & CRK_DifferentOperator)
                out["rewritten"] = true;
            if (candidate->RewriteKind & CRK_Reversed)
                out["reversed"] = true;
            // An operator== whose reversed form clang does not add: with both
            // parameters of one type it could never be the better one.
            if (auto info = set.getRewriteInfo();
                set.getKind() == OverloadCandidateSet::CSK_Operator && candidate->Function &&
                !candidate->isReversed() &&
                info.shouldAddReversed(candidate->Function->getOverloadedOperator()) &&
                !info.shouldAddReversed(context, candidate->Function))
                out["reversedNotAdded"] = true;
            if (!candidate->Viable) {
                out["failure"] = failureName(candidate->FailureKind);
                if (candidate->FailureKind == ovl_fail_bad_deduction)
                    out["deduction"] = deductionName(candidate->DeductionFailure.Result);
            }
            llvm::json::Array conversions;
            const bool object = candidate->Function && isa<CXXMethodDecl>(candidate->Function) &&
                                !isa<CXXConstructorDecl>(candidate->Function);
            for (unsigned i = 0; i < candidate->Conversions.size(); ++i) {
                // In the arguments' order; a reversed candidate's first
                // argument goes to its second parameter.
                auto conversion = describeConversion(candidate->Conversions[i]);
                if (object && i == 0)
                    conversion["objectArgument"] = true;
                conversion["argument"] = static_cast<int64_t>(i);
                if (candidate->isReversed())
                    conversion["parameter"] =
                        static_cast<int64_t>(candidate->Conversions.size() - 1 - i);
                conversions.push_back(std::move(conversion));
            }
            out["conversions"] = std::move(conversions);
            llvm::json::Array notes;
            for (auto& note : notesFor(set, *candidate, args, opcode, location))
                notes.push_back(std::move(note));
            out["notes"] = std::move(notes);
            if ((result == OR_Success || result == OR_Deleted) && candidate == &*best)
                out["best"] = true;
            else if (result == OR_Success && candidate->Viable)
                out["lostBecause"] = decide(*best, *candidate, set.getKind(), location);
            else if (result == OR_Ambiguous && candidate->Viable && candidate != firstViable)
                out["versusFirstAmbiguous"] =
                    decide(*firstViable, *candidate, set.getKind(), location);
            candidates.push_back(std::move(out));
        }

        llvm::json::Object verdict = std::move(written);
        verdict["caller"] = functionName(caller);
        if (called)
            verdict["called"] = describeFunction(
                called, reportingConversion ? Role::Conversion
                        : verdict.getBoolean("rewrittenInParse").getValueOr(false) ? Role::Rewritten
                                                                                   : Role::Called);
        verdict["asWritten"] = std::move(asWritten);
        llvm::json::Array argTypes;
        for (const auto* arg : args)
            argTypes.push_back(
                llvm::json::Object{{"type", typeName(arg->getType())},
                                   {"typeFull", fullType(arg->getType())},
                                   {"typeShort", shortType(arg->getType())},
                                   {"category", arg->isLValue() ? "lvalue" : "rvalue"}});
        verdict["arguments"] = std::move(argTypes);
        static const char* const results[] = {"success", "no viable function", "ambiguous",
                                              "deleted"};
        verdict["result"] = results[result];
        verdict["candidates"] = std::move(candidates);
        if (omitted)
            verdict["omittedBuiltins"] = static_cast<int64_t>(omitted);
        std::string key;
        if (called) {
            const bool agrees = (result == OR_Success || result == OR_Deleted) && best->Function &&
                                best->Function->getCanonicalDecl() == called->getCanonicalDecl();
            verdict["agreesWithParse"] = agrees;
            if (!agrees)
                llvm::errs() << "verdicts: " << site(location)
                             << ": clang resolves the call again to another function than the "
                                "parse did ("
                             << functionKey(called) << ")\n";
            key = functionKey(called);
        } else {
            // The parse found no function to call: neither may this.
            verdict["agreesWithParse"] = result != OR_Success;
            key = "unresolved " + verdict.getObject("asWritten")->getString("name")->str();
        }
        sugarArgs = {};
        sugarTemplateArgs = {};
        if (!lessonFile(location).empty()) {
            verdicts[site(location)].try_emplace(key, std::move(verdict));
            return;
        }
        // A library's call back into the lesson: where it is, and the
        // lesson's calls whose instantiation made it.
        const auto where = librarySite(location);
        llvm::json::Array origins;
        for (const auto& origin : instantiatedBy(caller))
            origins.push_back(origin);
        verdict["instantiatedBy"] = std::move(origins);
        verdict["librarySite"] = where;
        library[where].try_emplace(key, std::move(verdict));
    }

    // A file outside the lesson by its path as clang opened it, from the
    // source tree where it is in it (the layer's headers).
    std::string librarySite(SourceLocation location) const
    {
        const auto spelled = sources.getFileLoc(location);
        llvm::SmallString<256> path(sources.getFilename(spelled));
        llvm::sys::path::remove_dots(path, true);
        llvm::sys::path::replace_path_prefix(path, options.source + "/", "");
        return path.str().str() + ":" + std::to_string(sources.getSpellingLineNumber(spelled)) +
               ":" + std::to_string(sources.getSpellingColumnNumber(spelled));
    }

    // Who calls whom in this unit (every call and construction the parse
    // made, instantiations included): the lesson's sites from which a call
    // inside a library's instantiation is reached.
    std::multimap<const FunctionDecl*, std::pair<const FunctionDecl*, SourceLocation>> callers;
    void calledFrom(const FunctionDecl* callee, const FunctionDecl* caller, SourceLocation at)
    {
        if (callee && caller)
            callers.emplace(callee->getFirstDecl(), std::pair{caller->getFirstDecl(), at});
    }
    std::set<std::string> instantiatedBy(const FunctionDecl* function) const
    {
        std::set<std::string> sites;
        std::set<const FunctionDecl*> seen;
        std::vector<const FunctionDecl*> todo{function->getFirstDecl()};
        while (!todo.empty()) {
            const auto* callee = todo.back();
            todo.pop_back();
            if (!seen.insert(callee).second)
                continue;
            const auto [begin, end] = callers.equal_range(callee);
            for (auto it = begin; it != end; ++it) {
                if (!lessonFile(it->second.second).empty())
                    sites.insert(site(it->second.second));
                else
                    todo.push_back(it->second.first);
            }
        }
        return sites;
    }

    // Each constraint of a constrained template candidate, checked by clang
    // with the candidate's template arguments (deduced, or those deduction
    // had when the constraints failed), and clang's words for what fails.
    std::optional<llvm::json::Object> describeConstraints(OverloadCandidate& candidate,
                                                          SourceLocation location)
    {
        const auto* function = candidate.Function;
        const FunctionTemplateDecl* pattern = function->getPrimaryTemplate();
        if (!pattern)
            pattern = function->getDescribedFunctionTemplate();
        if (!pattern)
            return std::nullopt;
        llvm::SmallVector<const Expr*, 2> constraints;
        pattern->getAssociatedConstraints(constraints);
        if (constraints.empty())
            return std::nullopt;
        llvm::ArrayRef<TemplateArgument> arguments;
        if (const auto* args = function->getTemplateSpecializationArgs())
            arguments = args->asArray();
        else if (!candidate.Viable && candidate.FailureKind == ovl_fail_bad_deduction &&
                 candidate.DeductionFailure.Result == Sema::TDK_ConstraintsNotSatisfied)
            if (const auto* args = candidate.DeductionFailure.getTemplateArgumentList())
                arguments = args->asArray();
        if (arguments.empty())
            return std::nullopt;
        ConstraintSatisfaction satisfaction;
        if (sema.CheckConstraintSatisfaction(pattern, constraints, arguments, location,
                                             satisfaction))
            return std::nullopt;
        const auto print = [&](const Expr* expr) {
            std::string text;
            llvm::raw_string_ostream out(text);
            expr->printPretty(out, nullptr, reading);
            return out.str();
        };
        llvm::json::Array checked, unsatisfied;
        for (const auto* constraint : constraints)
            checked.push_back(print(constraint));
        for (const auto& [atomic, detail] : satisfaction.Details) {
            llvm::json::Object failed{{"constraint", print(atomic)}};
            if (const auto* substituted = detail.dyn_cast<Expr*>())
                failed["substituted"] = print(substituted);
            else if (const auto* diagnostic =
                         detail.dyn_cast<ConstraintSatisfaction::SubstitutionDiagnostic*>())
                failed["substitutionFailure"] = diagnostic->second.str();
            unsatisfied.push_back(std::move(failed));
        }
        llvm::json::Object out{{"satisfied", satisfaction.IsSatisfied},
                               {"checked", std::move(checked)},
                               {"unsatisfied", std::move(unsatisfied)}};
        if (!satisfaction.IsSatisfied) {
            llvm::json::Array notes;
            for (auto& note :
                 captureNotes(location, [&] { sema.DiagnoseUnsatisfiedConstraint(satisfaction); }))
                notes.push_back(std::move(note));
            out["notes"] = std::move(notes);
        }
        return out;
    }

    // The operands as written: what the call's own initialisation of the
    // parameters added (conversions, temporaries, copies) taken off again.
    static Expr* asWritten(Expr* arg)
    {
        Expr* bare = arg->IgnoreImplicitAsWritten();
        if (auto* construct = dyn_cast<CXXConstructExpr>(bare);
            construct && !isa<CXXTemporaryObjectExpr>(construct) && construct->getNumArgs() >= 1 &&
            !construct->isListInitialization() && construct->getParenOrBraceRange().isInvalid())
            return asWritten(construct->getArg(0));
        return bare;
    }

    // A scope for unqualified lookup from inside the caller after the parse,
    // when the parser's own scopes are gone: one for the unit and one for
    // the caller, holding what the caller declares before the call in the
    // blocks around it (parameters, variables, using-declarations and
    // using-directives), as the parser's block scopes held them.
    struct CallerScope
    {
        Sema& sema;
        Scope unit;
        Scope scope;
        std::vector<NamedDecl*> added;

        CallerScope(Sema& sema, FunctionDecl* caller, SourceLocation call,
                    const SourceManager& sources)
            : sema(sema), unit(nullptr, Scope::DeclScope, sema.getDiagnostics()),
              scope(&unit, Scope::FnScope | Scope::DeclScope | Scope::CompoundStmtScope,
                    sema.getDiagnostics())
        {
            unit.setEntity(sema.getASTContext().getTranslationUnitDecl());
            scope.setEntity(caller);
            for (auto* param : caller->parameters())
                add(param);
            if (caller->getBody())
                collect(caller->getBody(), call, sources);
        }
        ~CallerScope()
        {
            for (auto* decl : added)
                sema.IdResolver.RemoveDecl(decl);
        }
        CallerScope(const CallerScope&) = delete;
        CallerScope& operator=(const CallerScope&) = delete;

        void add(NamedDecl* decl)
        {
            if (!decl->getDeclName())
                return;
            scope.AddDecl(decl);
            sema.IdResolver.AddDecl(decl);
            added.push_back(decl);
        }

        void collect(Stmt* stmt, SourceLocation call, const SourceManager& sources)
        {
            if (!stmt || !sources.isBeforeInTranslationUnit(stmt->getBeginLoc(), call))
                return;
            if (auto* block = dyn_cast<CompoundStmt>(stmt)) {
                // Only the blocks that hold the call.
                if (sources.isBeforeInTranslationUnit(block->getEndLoc(), call))
                    return;
                for (auto* child : block->body())
                    collect(child, call, sources);
                return;
            }
            if (auto* declaration = dyn_cast<DeclStmt>(stmt)) {
                for (auto* decl : declaration->decls()) {
                    if (auto* directive = dyn_cast<UsingDirectiveDecl>(decl))
                        scope.PushUsingDirective(directive);
                    else if (auto* usingDecl = dyn_cast<UsingDecl>(decl))
                        for (auto* shadow : usingDecl->shadows())
                            add(shadow);
                    else if (auto* named = dyn_cast<NamedDecl>(decl))
                        add(named);
                }
                return;
            }
            // A statement that holds the call (an if, a loop, a try) and its
            // blocks: what it declares before the call is in scope there.
            if (!sources.isBeforeInTranslationUnit(stmt->getEndLoc(), call))
                for (auto* child : stmt->children())
                    collect(child, call, sources);
        }
    };

    // The pattern's expression at the same place, for a call inside an
    // instantiated template: what the definition's lookup found is kept there.
    template <class T> static T* inPattern(FunctionDecl* caller, SourceLocation location)
    {
        const auto* pattern = caller->getTemplateInstantiationPattern();
        return pattern ? find<T>(pattern->getBody(), location) : nullptr;
    }

    // (A walk of its own: one more RecursiveASTVisitor would double the
    // tool's compile time.)
    template <class T> static T* find(Stmt* stmt, SourceLocation location)
    {
        if (!stmt)
            return nullptr;
        if (auto* expr = dyn_cast<T>(stmt); expr && expr->getExprLoc() == location)
            return expr;
        for (auto* child : stmt->children())
            if (auto* found = find<T>(child, location))
                return found;
        return nullptr;
    }

    void call(CallExpr* call, FunctionDecl* caller)
    {
        auto* callee = dyn_cast<DeclRefExpr>(call->getCallee()->IgnoreParenImpCasts());
        auto* called = call->getDirectCallee();
        if (!callee || !called || isa<CXXMethodDecl>(called))
            return;
        // A library's call back into the lesson is of interest even with one
        // candidate: argument-dependent lookup found it where the library's
        // template was instantiated.
        if (!callee->hadMultipleCandidates() && !called->getPrimaryTemplate() &&
            !lessonFile(callee->getExprLoc()).empty())
            return;
        llvm::SmallVector<Expr*, 4> args;
        for (auto* arg : call->arguments())
            if (!isa<CXXDefaultArgExpr>(arg))
                args.push_back(asWritten(arg));

        Sema::ContextRAII inCaller(sema, caller);
        OverloadCandidateSet set(callee->getExprLoc(), OverloadCandidateSet::CSK_Normal);
        // The template arguments as written, with the instantiation's own
        // arguments in place of its parameters.
        TemplateArgumentListInfo explicitArgs;
        if (callee->hasExplicitTemplateArgs())
            callee->copyTemplateArgumentsInto(explicitArgs);
        const auto* given = callee->hasExplicitTemplateArgs() ? &explicitArgs : nullptr;
        if (auto* pattern = inPattern<CallExpr>(caller, call->getExprLoc())) {
            if (auto* found =
                    dyn_cast<UnresolvedLookupExpr>(pattern->getCallee()->IgnoreParenImpCasts())) {
                auto* unresolved = UnresolvedLookupExpr::Create(
                    context, found->getNamingClass(), found->getQualifierLoc(),
                    found->getTemplateKeywordLoc(), found->getNameInfo(), found->requiresADL(),
                    given, found->decls_begin(), found->decls_end());
                sema.AddOverloadedCallCandidates(unresolved, args, set);
                report(set, args, called, asWrittenAtCall(callee), caller, callee->getExprLoc(), "",
                       llvm::json::Object{{"form", "call"}}, callee->template_arguments());
                return;
            }
        }
        LookupResult lookup(sema, callee->getNameInfo(), Sema::LookupOrdinaryName);
        CXXScopeSpec spec;
        if (auto qualifier = callee->getQualifierLoc()) {
            spec.Adopt(qualifier);
            auto* context = sema.computeDeclContext(spec);
            if (!context)
                return;
            sema.LookupQualifiedName(lookup, context);
        } else {
            CallerScope scope(sema, caller, call->getExprLoc(), sources);
            sema.LookupName(lookup, &scope.scope);
        }
        auto* unresolved = UnresolvedLookupExpr::Create(
            context, nullptr, callee->getQualifierLoc(), callee->getTemplateKeywordLoc(),
            callee->getNameInfo(), sema.UseArgumentDependentLookup(spec, lookup, true), given,
            lookup.begin(), lookup.end());
        sema.AddOverloadedCallCandidates(unresolved, args, set);
        report(set, args, called, asWrittenAtCall(callee), caller, callee->getExprLoc(), "",
               llvm::json::Object{{"form", "call"}}, callee->template_arguments());
    }

    // A member function called on an object: the class's members of that
    // name, each added as Sema adds them for a member call.
    void member(CXXMemberCallExpr* call, FunctionDecl* caller)
    {
        auto* expr = dyn_cast<MemberExpr>(call->getCallee()->IgnoreParens());
        auto* called = call->getMethodDecl();
        if (!expr || !called || (!expr->hadMultipleCandidates() && !called->getPrimaryTemplate()))
            return;
        Expr* base = expr->getBase()->IgnoreImpCasts();
        QualType objectType = base->getType();
        auto classification = base->Classify(context);
        if (expr->isArrow()) {
            objectType = objectType->getPointeeType();
            classification = Expr::Classification::makeSimpleLValue();
        }
        auto* record = objectType->getAsCXXRecordDecl();
        if (!record)
            return;
        llvm::SmallVector<Expr*, 4> args;
        for (auto* arg : call->arguments())
            if (!isa<CXXDefaultArgExpr>(arg))
                args.push_back(asWritten(arg));
        TemplateArgumentListInfo explicitArgs;
        if (expr->hasExplicitTemplateArgs())
            expr->copyTemplateArgumentsInto(explicitArgs);

        Sema::ContextRAII inCaller(sema, caller);
        LookupResult lookup(sema, expr->getMemberNameInfo(), Sema::LookupMemberName);
        sema.LookupQualifiedName(lookup, record);
        OverloadCandidateSet set(expr->getMemberLoc(), OverloadCandidateSet::CSK_Normal);
        for (auto found = lookup.begin(); found != lookup.end(); ++found) {
            auto* decl = (*found)->getUnderlyingDecl();
            auto* acting = cast<CXXRecordDecl>((*found)->getDeclContext());
            if (auto* method = dyn_cast<CXXMethodDecl>(decl)) {
                if (!expr->hasExplicitTemplateArgs())
                    sema.AddMethodCandidate(method, found.getPair(), acting, objectType,
                                            classification, args, set);
            } else if (auto* pattern = dyn_cast<FunctionTemplateDecl>(decl)) {
                sema.AddMethodTemplateCandidate(pattern, found.getPair(), acting,
                                                expr->hasExplicitTemplateArgs() ? &explicitArgs
                                                                                : nullptr,
                                                objectType, classification, args, set);
            }
        }
        std::string name;
        llvm::raw_string_ostream text(name);
        text << expr->getMemberNameInfo().getAsString();
        if (expr->hasExplicitTemplateArgs())
            printTemplateArgumentList(text, expr->template_arguments(), policy);
        report(set, args, called,
               llvm::json::Object{{"name", text.str()}, {"type", typeName(called->getType())}},
               caller, expr->getMemberLoc(), "", llvm::json::Object{{"form", "member call"}},
               expr->template_arguments());
    }

    // An object made by a constructor that overload resolution chose: the
    // initialisation done again by clang's InitializationSequence, which
    // keeps the candidate set it resolved the constructor with. Variables
    // initialised with parentheses or with =, and T(...) as an expression;
    // braces in listConstruction.
    void construction(CXXConstructExpr* construct, const InitializedEntity& entity,
                      const InitializationKind& kind, SourceLocation location, FunctionDecl* caller)
    {
        if (!construct->hadMultipleCandidates() || construct->isListInitialization() ||
            construct->isStdInitListInitialization())
            return;
        llvm::SmallVector<Expr*, 4> args;
        for (auto* arg : construct->arguments())
            if (!isa<CXXDefaultArgExpr>(arg))
                args.push_back(asWritten(arg));
        initialization(construct->getConstructor(), construct->getType(), args, entity, kind,
                       location, caller);
    }

    // A list initialisation ({...}) that calls a constructor: the braces'
    // elements as written, in a list of their own, initialise the object
    // again, and clang's InitializationSequence resolves it in its phases
    // (initializer-list constructors first). What it keeps is the set of the
    // phase that chose.
    void listConstruction(CXXConstructExpr* construct, const InitializedEntity& entity, bool direct,
                          SourceLocation location, FunctionDecl* caller)
    {
        // The phase that chose may have had one candidate (the class's one
        // initializer-list constructor) where the class has more.
        const auto braces = construct->getParenOrBraceRange();
        const auto ctors = construct->getConstructor()->getParent()->ctors();
        if (braces.isInvalid() || std::distance(ctors.begin(), ctors.end()) < 2)
            return;
        llvm::SmallVector<Expr*, 4> elements;
        for (auto* arg : construct->arguments()) {
            if (isa<CXXDefaultArgExpr>(arg))
                continue;
            // {a, b} as one std::initializer_list argument: its elements.
            if (auto* list = dyn_cast<CXXStdInitializerListExpr>(arg->IgnoreImplicit());
                list && construct->isStdInitListInitialization()) {
                if (auto* inits = dyn_cast<InitListExpr>(list->getSubExpr()->IgnoreImplicit()))
                    for (auto* init : inits->inits())
                        elements.push_back(asWritten(init));
                continue;
            }
            elements.push_back(asWritten(arg));
        }
        auto* braced =
            new (context) InitListExpr(context, braces.getBegin(), elements, braces.getEnd());
        // As the parser makes one: of no type until it initialises something.
        braced->setType(context.VoidTy);
        Expr* list[] = {braced};
        initialization(construct->getConstructor(), construct->getType(), list, entity,
                       direct ? InitializationKind::CreateDirectList(location, braces.getBegin(),
                                                                     braces.getEnd())
                              : InitializationKind::CreateCopy(location, braces.getBegin()),
                       location, caller, elements, "list initialisation");
    }

    // called is null for an initialisation that does not compile. shown:
    // the arguments that the candidates' conversions are for, when they are
    // not args themselves (a list's elements).
    void initialization(const FunctionDecl* called, QualType type,
                        llvm::MutableArrayRef<Expr*> args, const InitializedEntity& entity,
                        const InitializationKind& kind, SourceLocation location,
                        FunctionDecl* caller, llvm::ArrayRef<Expr*> shown = {},
                        llvm::StringRef form = "construction")
    {
        Sema::ContextRAII inCaller(sema, caller);
        InitializationSequence sequence(sema, entity, kind, args);
        auto& set = sequence.getFailedCandidateSet();
        if (set.empty())
            return;
        report(set, shown.empty() ? llvm::ArrayRef<Expr*>(args) : shown, called,
               llvm::json::Object{{"name", typeName(type)},
                                  {"type", called ? typeName(called->getType()) : ""}},
               caller, location, "", llvm::json::Object{{"form", form}});
    }

    // The operand copy-initialises a temporary of the type, as the parse's
    // conversion did: clang's InitializationSequence keeps the candidates
    // of its user-defined conversion (the type's converting constructors,
    // the operand's conversion functions).
    void conversion(const FunctionDecl* function, QualType type, Expr* operand,
                    SourceLocation location, FunctionDecl* caller)
    {
        Expr* args[] = {asWritten(operand)};
        reportingConversion = true;
        Sema::ContextRAII inCaller(sema, caller);
        InitializationSequence sequence(sema, InitializedEntity::InitializeTemporary(type),
                                        InitializationKind::CreateCopy(location, location), args);
        auto& set = sequence.getFailedCandidateSet();
        if (!set.empty())
            report(set, args, function,
                   llvm::json::Object{{"name", functionName(function)},
                                      {"type", typeName(function->getType())}},
                   caller, location, "",
                   llvm::json::Object{{"form", "implicit conversion"},
                                      {"to", typeName(type)},
                                      {"toShort", type.getAsString(reading)}});
        reportingConversion = false;
    }

    // A call that does not compile (no viable function, or an ambiguous
    // one): clang keeps its lookup and its operands as written, and its
    // candidate set is built from them as the parse built it.
    void recovery(RecoveryExpr* expr, FunctionDecl* caller)
    {
        const auto parts = expr->subExpressions();
        if (parts.empty())
            return;
        auto* lookup = dyn_cast<UnresolvedLookupExpr>(parts[0]->IgnoreParens());
        if (!lookup)
            return;
        llvm::SmallVector<Expr*, 4> args(parts.begin() + 1, parts.end());
        Sema::ContextRAII inCaller(sema, caller);
        OverloadCandidateSet set(lookup->getNameLoc(), OverloadCandidateSet::CSK_Normal);
        sema.AddOverloadedCallCandidates(lookup, args, set);
        report(set, args, nullptr,
               llvm::json::Object{{"name", lookup->getName().getAsString()}, {"type", ""}}, caller,
               lookup->getNameLoc(), "", llvm::json::Object{{"form", "call"}});
    }

    // A binary operator as written: its operands, with the operator looked up
    // as the parse looks it up (and, from C++20, the operator it may be
    // rewritten to), then the candidates that Sema adds for it.
    void binary(OverloadedOperatorKind op, Expr* lhs, Expr* rhs, SourceLocation location,
                const CXXOperatorCallExpr* call, FunctionDecl* caller, bool rewrittenInParse)
    {
        Expr* args[] = {asWritten(lhs), asWritten(rhs)};
        Sema::ContextRAII inCaller(sema, caller);
        UnresolvedSet<16> functions;
        if (caller->isTemplateInstantiation()) {
            // In a template, the definition's lookup is kept with its
            // expression; ADL is done again with the instantiated operands.
            if (auto* pattern = inPattern<CXXOperatorCallExpr>(caller, location))
                if (auto* lookup =
                        dyn_cast<UnresolvedLookupExpr>(pattern->getCallee()->IgnoreParenImpCasts()))
                    functions.append(lookup->decls_begin(), lookup->decls_end());
        } else {
            CallerScope scope(sema, caller, location, sources);
            sema.LookupOverloadedOperatorName(op, &scope.scope, functions);
            if (context.getLangOpts().CPlusPlus20)
                if (const auto extra = getRewrittenOverloadedOperator(op))
                    sema.LookupOverloadedOperatorName(extra, &scope.scope, functions);
        }
        OverloadCandidateSet set(location, OverloadCandidateSet::CSK_Operator,
                                 OverloadCandidateSet::OperatorRewriteInfo(op, true));
        sema.LookupOverloadedBinOp(set, op, functions, args, true);
        const auto* reference = dyn_cast<DeclRefExpr>(call->getCallee()->IgnoreParenImpCasts());
        if (!reference)
            return;
        report(set, args, cast<FunctionDecl>(reference->getDecl()), asWrittenAtCall(reference),
               caller, location, getOperatorSpelling(op),
               llvm::json::Object{{"form", "operator"},
                                  {"operator", getOperatorSpelling(op)},
                                  {"rewrittenInParse", rewrittenInParse}});
    }

    CompilerInstance& ci;
    Sema& sema;
    ASTContext& context;
    SourceManager& sources;
    const Options& options;
    Verdicts& verdicts;
    Verdicts& library;
    PrintingPolicy policy, reading, full;
    // The call being reported: its operands and template arguments as
    // written, whose types spell the functions' types for reading.
    llvm::ArrayRef<Expr*> sugarArgs;
    llvm::ArrayRef<TemplateArgumentLoc> sugarTemplateArgs;
    bool reportingConversion = false;
    std::unique_ptr<MangleContext> mangler{context.createMangleContext()};
    unsigned carrier =
        sema.getDiagnostics().getCustomDiagID(DiagnosticsEngine::Remark, "candidates");
};

class Visitor : public RecursiveASTVisitor<Visitor>
{
public:
    explicit Visitor(Unit& unit) : unit(unit) {}

    void verdicts()
    {
        for (auto& task : work)
            task();
    }
    bool shouldVisitTemplateInstantiations() const { return true; }

    bool TraverseFunctionDecl(FunctionDecl* function)
    {
        return inside(function, [&] { return Base::TraverseFunctionDecl(function); });
    }
    bool TraverseCXXMethodDecl(CXXMethodDecl* function)
    {
        return inside(function, [&] { return Base::TraverseCXXMethodDecl(function); });
    }
    bool TraverseCXXConstructorDecl(CXXConstructorDecl* function)
    {
        return inside(function, [&] { return Base::TraverseCXXConstructorDecl(function); });
    }

    bool VisitCallExpr(CallExpr* call)
    {
        if (!caller || caller->isDependentContext() || call->isTypeDependent() || done.count(call))
            return true;
        const auto* callee = call->getDirectCallee();
        unit.calledFrom(callee, caller,
                        isa<CXXOperatorCallExpr>(call)
                            ? call->getExprLoc()
                            : call->getCallee()->IgnoreParenImpCasts()->getExprLoc());
        // Outside the lesson, only what an instantiation of the library calls
        // of the lesson's own functions (found by argument-dependent lookup).
        if (unit.lessonFile(call->getExprLoc()).empty() &&
            (!caller->isTemplateInstantiation() || !callee ||
             unit.lessonFile(callee->getLocation()).empty()))
            return true;
        if (auto* op = dyn_cast<CXXOperatorCallExpr>(call)) {
            if (op->getNumArgs() == 2 && op->getOperator() != OO_Call &&
                op->getOperator() != OO_Subscript && op->getOperator() != OO_Equal &&
                op->getDirectCallee())
                later([=, this, caller = caller]() mutable {
                    unit.binary(op->getOperator(), op->getArg(0), op->getArg(1),
                                op->getOperatorLoc(), op, caller, false);
                });
            return true;
        }
        if (auto* member = dyn_cast<CXXMemberCallExpr>(call))
            later([=, this, caller = caller]() mutable { unit.member(member, caller); });
        else
            later([=, this, caller = caller]() mutable { unit.call(call, caller); });
        return true;
    }

    // A converting constructor that the compiler put in for an operand (no
    // parentheses or braces of its own, and not what a declaration or an
    // explicit cast wrote): a call of its own, where the operand is.
    bool VisitCXXConstructExpr(CXXConstructExpr* construct)
    {
        if (!caller || caller->isDependentContext())
            return true;
        auto* constructor = construct->getConstructor();
        unit.calledFrom(constructor, caller, construct->getLocation());
        if (done.count(construct) || isa<CXXTemporaryObjectExpr>(construct))
            return true;
        if (construct->isListInitialization()) {
            element(construct);
            return true;
        }
        if (construct->getParenOrBraceRange().isValid() || construct->getNumArgs() < 1 ||
            construct->isListInitialization() || constructor->isCopyOrMoveConstructor() ||
            isa<CXXDefaultArgExpr>(construct->getArg(0)))
            return true;
        conversion(constructor, construct->getType(), construct->getArg(0));
        return true;
    }

    // A conversion function that the compiler put in for an operand.
    bool VisitImplicitCastExpr(ImplicitCastExpr* cast)
    {
        if (!caller || caller->isDependentContext() ||
            cast->getCastKind() != CK_UserDefinedConversion)
            return true;
        auto* function = dyn_cast_or_null<FunctionDecl>(cast->getConversionFunction());
        if (auto* member = dyn_cast<CXXMemberCallExpr>(cast->getSubExpr()->IgnoreImplicit()))
            conversion(function, cast->getType(), member->getImplicitObjectArgument());
        return true;
    }

    // The elements of a list as written are lists themselves: the
    // constructors that initialise them are in the list's semantic form,
    // which the traversal does not visit.
    bool VisitInitListExpr(InitListExpr* list)
    {
        if (caller && !caller->isDependentContext() && list->isSyntacticForm() &&
            list->getSemanticForm())
            for (auto* init : list->getSemanticForm()->inits())
                if (auto* construct =
                        dyn_cast_or_null<CXXConstructExpr>(init ? init->IgnoreImplicit() : nullptr);
                    construct && construct->isListInitialization())
                    element(construct);
        return true;
    }

    // What an explicit cast converts is written, not put in.
    bool VisitExplicitCastExpr(ExplicitCastExpr* cast)
    {
        if (auto* construct = dyn_cast<CXXConstructExpr>(cast->getSubExpr()->IgnoreImplicit()))
            done.insert(construct);
        return true;
    }

    bool VisitVarDecl(VarDecl* var)
    {
        auto* init = var->getInit() ? var->getInit()->IgnoreImplicit() : nullptr;
        if (!caller || caller->isDependentContext() || !init ||
            unit.lessonFile(var->getLocation()).empty())
            return true;
        // An initialisation that does not compile: clang keeps its operands
        // (though not whether they were in parentheses: the source says).
        if (auto* recovery = dyn_cast<RecoveryExpr>(init)) {
            llvm::SmallVector<Expr*, 4> args(recovery->subExpressions().begin(),
                                             recovery->subExpressions().end());
            const auto begin = recovery->getBeginLoc();
            const auto kind = *unit.sources.getCharacterData(begin) == '('
                                  ? InitializationKind::CreateDirect(var->getLocation(), begin,
                                                                     recovery->getEndLoc())
                                  : InitializationKind::CreateCopy(var->getLocation(), begin);
            later([=, this, caller = caller]() mutable {
                unit.initialization(nullptr, var->getType(), args,
                                    InitializedEntity::InitializeVariable(var), kind,
                                    var->getLocation(), caller);
            });
            return true;
        }
        auto* construct = dyn_cast<CXXConstructExpr>(init);
        if (!construct || isa<CXXTemporaryObjectExpr>(construct))
            return true;
        done.insert(construct);
        const auto entity = InitializedEntity::InitializeVariable(var);
        if (construct->isListInitialization()) {
            later([=, this, caller = caller]() mutable {
                unit.listConstruction(construct, entity, var->getInitStyle() == VarDecl::ListInit,
                                      var->getLocation(), caller);
            });
        } else if (var->getInitStyle() == VarDecl::CallInit) {
            const auto parens = construct->getParenOrBraceRange();
            later([=, this, caller = caller]() mutable {
                unit.construction(construct, entity,
                                  InitializationKind::CreateDirect(
                                      var->getLocation(), parens.getBegin(), parens.getEnd()),
                                  var->getLocation(), caller);
            });
        } else if (var->getInitStyle() == VarDecl::CInit) {
            later([=, this, caller = caller]() mutable {
                unit.construction(
                    construct, entity,
                    InitializationKind::CreateCopy(var->getLocation(), var->getLocation()),
                    var->getLocation(), caller);
            });
        }
        return true;
    }

    // T(a) and T(a, b): a temporary, initialised as a functional cast.
    bool VisitCXXFunctionalCastExpr(CXXFunctionalCastExpr* cast)
    {
        if (auto* construct = dyn_cast<CXXConstructExpr>(cast->getSubExpr()->IgnoreImplicit()))
            temporary(construct, cast);
        return true;
    }
    bool VisitCXXTemporaryObjectExpr(CXXTemporaryObjectExpr* construct)
    {
        temporary(construct, construct);
        return true;
    }

    bool VisitRecoveryExpr(RecoveryExpr* expr)
    {
        if (caller && !caller->isDependentContext() &&
            !unit.lessonFile(expr->getBeginLoc()).empty())
            later([=, this, caller = caller]() mutable { unit.recovery(expr, caller); });
        return true;
    }

    // a != b taken as !(a == b), or a == b as b == a: the operator as
    // written, and the call inside it not again as if written.
    bool VisitCXXRewrittenBinaryOperator(CXXRewrittenBinaryOperator* rewritten)
    {
        if (!caller || caller->isDependentContext() ||
            unit.lessonFile(rewritten->getOperatorLoc()).empty())
            return true;
        const auto parts = rewritten->getDecomposedForm();
        const auto* inner = rewritten->getSemanticForm()->IgnoreImplicit();
        if (const auto* negation = dyn_cast<UnaryOperator>(inner))
            inner = negation->getSubExpr()->IgnoreImplicit();
        auto* call = dyn_cast<CXXOperatorCallExpr>(const_cast<Expr*>(inner));
        if (!call || !call->getDirectCallee())
            return true;
        done.insert(call);
        later([=, this, caller = caller]() mutable {
            unit.binary(BinaryOperator::getOverloadedOperator(parts.Opcode),
                        const_cast<Expr*>(parts.LHS), const_cast<Expr*>(parts.RHS),
                        rewritten->getOperatorLoc(), call, caller, true);
        });
        return true;
    }

private:
    using Base = RecursiveASTVisitor<Visitor>;

    void temporary(CXXConstructExpr* construct, Expr* written)
    {
        done.insert(construct);
        if (!caller || caller->isDependentContext() ||
            unit.lessonFile(written->getBeginLoc()).empty())
            return;
        if (construct->isListInitialization())
            later([=, this, caller = caller]() mutable {
                unit.listConstruction(construct,
                                      InitializedEntity::InitializeTemporary(written->getType()),
                                      true, written->getBeginLoc(), caller);
            });
        else
            later([=, this, caller = caller]() mutable {
                unit.construction(
                    construct, InitializedEntity::InitializeTemporary(written->getType()),
                    InitializationKind::CreateFunctionalCast(written->getSourceRange(), false),
                    written->getBeginLoc(), caller);
            });
    }

    // What a verdict asks clang may add specialisations to the templates
    // being traversed: the calls are read once the traversal is done.
    template <class F> void later(F task) { work.emplace_back(std::move(task)); }

    // {...} that copy-initialises an element or an argument: where the
    // brace is.
    void element(CXXConstructExpr* construct)
    {
        const auto location = construct->getParenOrBraceRange().getBegin();
        if (!caller || caller->isDependentContext() || !done.insert(construct).second ||
            unit.lessonFile(location).empty())
            return;
        later([=, this, caller = caller]() mutable {
            unit.listConstruction(construct,
                                  InitializedEntity::InitializeTemporary(construct->getType()),
                                  false, location, caller);
        });
    }

    void conversion(const FunctionDecl* function, QualType type, Expr* operand)
    {
        if (!function || !operand)
            return;
        const auto location = Unit::asWritten(operand)->getBeginLoc();
        if (unit.lessonFile(location).empty())
            return;
        later([=, this, caller = caller]() mutable {
            unit.conversion(function, type, operand, location, caller);
        });
    }

    template <class F> bool inside(FunctionDecl* function, F traverse)
    {
        auto* outer = caller;
        caller = function;
        const bool result = traverse();
        caller = outer;
        return result;
    }

    Unit& unit;
    FunctionDecl* caller = nullptr;
    std::set<const Expr*> done;
    std::vector<std::function<void()>> work;
};

class Consumer : public ASTConsumer
{
public:
    Consumer(CompilerInstance& ci, const Options& options, Found& verdicts)
        : ci(ci), options(options), verdicts(verdicts)
    {
    }
    void HandleTranslationUnit(ASTContext& context) override
    {
        Unit unit(ci, options, verdicts);
        Visitor visitor(unit);
        visitor.TraverseDecl(context.getTranslationUnitDecl());
        visitor.verdicts();
    }

private:
    CompilerInstance& ci;
    const Options& options;
    Found& verdicts;
};

class Action : public ASTFrontendAction
{
public:
    Action(const Options& options, Found& verdicts) : options(options), verdicts(verdicts) {}
    std::unique_ptr<ASTConsumer> CreateASTConsumer(CompilerInstance& ci, llvm::StringRef) override
    {
        return std::make_unique<Consumer>(ci, options, verdicts);
    }

private:
    const Options& options;
    Found& verdicts;
};

class Factory : public tooling::FrontendActionFactory
{
public:
    Factory(const Options& options, Found& verdicts) : options(options), verdicts(verdicts) {}
    std::unique_ptr<FrontendAction> create() override
    {
        return std::make_unique<Action>(options, verdicts);
    }

private:
    const Options& options;
    Found& verdicts;
};

std::string absolute(std::string path)
{
    llvm::SmallString<256> text(path);
    llvm::sys::fs::make_absolute(text);
    llvm::sys::path::remove_dots(text, true);
    return text.str().str();
}

Options parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--keep-going") {
            options.keepGoing = true;
            continue;
        }
        if (i + 1 >= argc)
            throw std::runtime_error(arg + " needs a value");
        const std::string value = argv[++i];
        if (arg == "--source")
            options.source = absolute(value);
        else if (arg == "--build")
            options.build = absolute(value);
        else if (arg == "--out")
            options.out = value;
        else if (arg == "--commands")
            options.commands = value;
        else if (arg == "--resource-dir")
            options.resourceDir = value;
        else if (arg == "--cxx-library")
            options.cxxLibrary.push_back(value);
        else if (arg == "--lesson")
            for (llvm::StringRef rest = value; !rest.empty();) {
                const auto [dir, more] = rest.split(',');
                options.lesson.push_back(dir.str());
                rest = more;
            }
        else if (arg == "--jobs")
            options.jobs = static_cast<unsigned>(std::stoul(value));
        else if (arg == "--unit")
            options.units.push_back(absolute(value));
        else
            throw std::runtime_error("unknown option " + arg);
    }
    if (options.source.empty() || options.build.empty() || options.out.empty())
        throw std::runtime_error(
            "usage: verdicts --source <dir> --build <dir> --out <json> [--lesson <dir>]...");
    if (options.lesson.empty())
        options.lesson = {"shell", "generic", "conversion"};
    if (options.commands.empty())
        options.commands = options.build + "/compile_commands.json";
    return options;
}

int run(int argc, char** argv)
{
    const auto options = parse(argc, argv);
    std::string error;
    auto database = tooling::JSONCompilationDatabase::loadFromFile(
        options.commands, error, tooling::JSONCommandLineSyntax::AutoDetect);
    if (!database)
        throw std::runtime_error(options.commands + ": " + error);
    std::vector<std::string> units;
    for (const auto& file : database->getAllFiles()) {
        const auto path = absolute(file);
        if (options.units.empty() ? llvm::StringRef(lessonPath(options, path)).endswith(".cpp")
                                  : std::find(options.units.begin(), options.units.end(), path) !=
                                        options.units.end())
            units.push_back(path);
    }
    if (units.empty())
        throw std::runtime_error(options.commands + ": no translation unit of the lesson");

    // The units in parallel, each thread with a clang of its own; the
    // verdicts merged after (a header's call is the same in every unit).
    const unsigned jobs = std::max(1u, std::min<unsigned>(options.jobs, units.size()));
    std::vector<std::vector<std::string>> shares(jobs);
    for (std::size_t i = 0; i < units.size(); ++i)
        shares[i % jobs].push_back(units[i]);
    std::vector<Found> found(jobs);
    std::vector<int> status(jobs, 0);
    std::vector<std::thread> threads;
    for (unsigned job = 0; job < jobs; ++job)
        threads.emplace_back([&, job] {
            tooling::ClangTool tool(*database, shares[job]);
            // What decides the meaning of the code stays; warnings, and a
            // compiler that is g++, do not matter to the verdicts.
            tool.appendArgumentsAdjuster(tooling::getInsertArgumentAdjuster(
                {"-Wno-everything", "-Wno-error", "-Qunused-arguments"},
                tooling::ArgumentInsertPosition::END));
            if (!options.cxxLibrary.empty()) {
                std::vector<std::string> library{"-nostdinc++"};
                for (const auto& dir : options.cxxLibrary) {
                    library.push_back("-cxx-isystem");
                    library.push_back(dir);
                }
                tool.appendArgumentsAdjuster(tooling::getInsertArgumentAdjuster(
                    library, tooling::ArgumentInsertPosition::END));
            }
            if (!options.resourceDir.empty())
                tool.appendArgumentsAdjuster(
                    tooling::getInsertArgumentAdjuster({"-resource-dir=" + options.resourceDir},
                                                       tooling::ArgumentInsertPosition::END));
            Factory factory(options, found[job]);
            status[job] = tool.run(&factory);
        });
    for (auto& thread : threads)
        thread.join();
    for (const int code : status)
        if (code && !options.keepGoing)
            throw std::runtime_error("clang could not read every unit of the lesson (status " +
                                     std::to_string(code) + ")");
    // A library's call made for lesson calls in several units: the lesson's
    // sites of every unit.
    const auto merged = [&](Verdicts Found::*part) {
        Verdicts verdicts;
        for (auto& share : found)
            for (auto& [where, byFunction] : share.*part)
                for (auto& [function, verdict] : byFunction) {
                    auto [it, added] = verdicts[where].try_emplace(function, std::move(verdict));
                    if (added)
                        continue;
                    auto* origins = it->second.getArray("instantiatedBy");
                    const auto* more = verdict.getArray("instantiatedBy");
                    if (!origins || !more)
                        continue;
                    std::set<std::string> all;
                    for (const auto* list : {static_cast<const llvm::json::Array*>(origins), more})
                        for (const auto& origin : *list)
                            all.insert(origin.getAsString().getValueOr("").str());
                    origins->clear();
                    for (const auto& origin : all)
                        origins->push_back(origin);
                }
        llvm::json::Object out;
        for (auto& [where, byFunction] : verdicts) {
            llvm::json::Object functions;
            for (auto& [function, verdict] : byFunction)
                functions[function] = std::move(verdict);
            out[where] = std::move(functions);
        }
        return out;
    };
    auto calls = merged(&Found::calls);
    auto library = merged(&Found::library);
    std::error_code code;
    const auto part = options.out + ".part";
    {
        llvm::raw_fd_ostream out(part, code);
        if (code)
            throw std::runtime_error(part + ": " + code.message());
        out << llvm::formatv(
                   "{0:1}", llvm::json::Value(llvm::json::Object{
                                {"calls", std::move(calls)}, {"libraryCalls", std::move(library)}}))
            << "\n";
    }
    if ((code = llvm::sys::fs::rename(part, options.out)))
        throw std::runtime_error(options.out + ": " + code.message());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        llvm::errs() << "verdicts: " << error.what() << "\n";
        return 1;
    }
}
