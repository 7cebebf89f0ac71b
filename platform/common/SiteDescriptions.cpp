#include "CodeSites.h"
#include "Resources.h"

// Boost 1.74's JSON reader includes the old <boost/bind.hpp>, which announces
// its deprecation at every compile unless told to keep its placeholders.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <exception>
#include <map>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// What the build read from the compiler's AST about the program's calls: the
// resource LESSON_CALLS, JSON that the build's tool wrote (its format is the
// tool's: functions, calls, the sites that append a line, the handlers).
struct Function
{
    std::string name;
    std::string type;
    std::string kind;
};

struct Call
{
    std::string file;
    int line = 0;
    std::size_t caller = 0;
    std::size_t callee = 0;
    std::vector<std::size_t> beat;
    bool through = false;
};

struct Site
{
    std::vector<std::vector<std::size_t>> chains;
    std::vector<std::size_t> since;
};

struct Calls
{
    std::vector<Function> functions;
    std::vector<Call> calls;
    std::map<std::pair<std::string, int>, Site> sites;
};

using boost::property_tree::ptree;

// The reader keeps every value as text: numbers read here, as the tool wrote
// them (digits alone).
std::size_t Number(const ptree& value)
{
    const std::string& text = value.data();
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("not a number: " + text);
    return number;
}

int Line(const ptree& entry)
{
    return static_cast<int>(Number(entry.get_child("line")));
}

std::vector<std::size_t> Ids(const ptree& list)
{
    std::vector<std::size_t> ids;
    for (const auto& item : list)
        ids.push_back(Number(item.second));
    return ids;
}

// Every id the tables hold names an entry of them: data that breaks that is
// not used at all.
bool Consistent(const Calls& data)
{
    const auto fits = [](const std::vector<std::size_t>& ids, std::size_t size) {
        for (const auto id : ids)
            if (id >= size)
                return false;
        return true;
    };
    for (const auto& call : data.calls)
        if (call.caller >= data.functions.size() || call.callee >= data.functions.size() ||
            !fits(call.beat, data.functions.size()))
            return false;
    for (const auto& [where, site] : data.sites) {
        for (const auto& chain : site.chains)
            if (!fits(chain, data.calls.size()))
                return false;
        if (!fits(site.since, data.calls.size()))
            return false;
    }
    return true;
}

Calls Parse(std::string_view json)
{
    ptree root;
    std::istringstream in{std::string(json)};
    boost::property_tree::read_json(in, root);
    Calls data;
    for (const auto& [key, function] : root.get_child("functions"))
        data.functions.push_back({function.get<std::string>("name"),
                                  function.get<std::string>("type", ""),
                                  function.get<std::string>("kind", "")});
    for (const auto& [key, call] : root.get_child("calls"))
        data.calls.push_back({call.get<std::string>("file"), Line(call),
                              Number(call.get_child("caller")), Number(call.get_child("callee")),
                              Ids(call.get_child("beat")),
                              call.get_child_optional("through").has_value()});
    for (const auto& [key, site] : root.get_child("sites")) {
        Site entry;
        for (const auto& chain : site.get_child("chains"))
            entry.chains.push_back(Ids(chain.second));
        entry.since = Ids(site.get_child("since"));
        data.sites.emplace(std::pair{site.get<std::string>("file"), Line(site)}, std::move(entry));
    }
    return Consistent(data) ? data : Calls{};
}

// Read once; a program built without the data, or with data that does not
// parse, describes its sites by file and line alone.
const Calls& Data()
{
    static const Calls data = [] {
        try {
            if (const auto json = ResourceData("LESSON_CALLS"))
                return Parse(*json);
        } catch (const std::exception&) {
        }
        return Calls{};
    }();
    return data;
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

// The parameter list of a function type as the compiler writes it: the
// first parenthesis outside template arguments, "bool (int *, int *)".
std::string Parameters(const std::string& type)
{
    int angles = 0;
    for (std::size_t i = 0; i < type.size(); ++i) {
        if (type[i] == '<')
            ++angles;
        else if (type[i] == '>')
            --angles;
        else if (type[i] == '(' && angles == 0) {
            int depth = 0;
            for (std::size_t j = i; j < type.size(); ++j) {
                depth += type[j] == '(' ? 1 : type[j] == ')' ? -1 : 0;
                if (depth == 0)
                    return type.substr(i, j - i + 1);
            }
        }
    }
    return {};
}

// What the compiler made for one call: the function, and for a call that had
// a choice, what it was chosen over.
std::string Made(const Calls& data, const Call& call)
{
    const Function& callee = data.functions[call.callee];
    if (call.beat.empty()) {
        if (callee.kind == "specialization")
            return callee.name + ", an explicit specialisation";
        return callee.name;
    }
    std::string text = callee.name + Parameters(callee.type);
    if (callee.kind == "plain")
        text += ", a plain function";
    else if (callee.kind == "specialization")
        text += ", an explicit specialisation";
    std::vector<std::string> losers;
    for (const auto loser : call.beat)
        losers.push_back(data.functions[loser].name);
    return text + ", chosen over " + Joined(losers);
}

bool Shown(const Calls& data, const Call& call)
{
    const std::string& kind = data.functions[call.callee].kind;
    return !call.beat.empty() || kind == "instantiation" || kind == "specialization";
}

std::string Where(const Call& call)
{
    return call.file + ':' + std::to_string(call.line);
}

} // namespace

std::string DescribeSite(SiteId id)
{
    const CodeSite site = FindSite(id);
    if (site.line == 0)
        return {};
    std::string text = std::string(site.file) + ':' + std::to_string(site.line);
    const Calls& data = Data();
    const auto found = data.sites.find(std::pair{std::string(site.file), site.line});
    if (found == data.sites.end())
        return text;
    const Site& known = found->second;

    // One way from the handler down: each function and the line where it
    // calls the next; the last is the site's own function.
    if (!known.chains.empty() && !known.chains.front().empty()) {
        const auto& chain = known.chains.front();
        text += ", in " + data.functions[data.calls[chain.back()].caller].name;
        text += "\nReached from the handler:";
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
            const Call& step = data.calls[chain[i]];
            text += "\n  " + data.functions[step.caller].name + ", " + Where(step);
            if (step.through)
                text += ", through a function pointer";
        }
        if (known.chains.size() > 1)
            text += "\n  (and " + std::to_string(known.chains.size() - 1) + " other way" +
                    (known.chains.size() > 2 ? "s" : "") + ")";
    }

    // What the compiler made and called since the previous line, each once.
    constexpr std::size_t most = 6;
    std::vector<std::string> made;
    for (const auto call : known.since) {
        if (!Shown(data, data.calls[call]))
            continue;
        std::string line = Made(data, data.calls[call]);
        if (std::find(made.begin(), made.end(), line) == made.end())
            made.push_back(std::move(line));
    }
    if (!made.empty()) {
        text += "\nMade and called since the previous line:";
        for (std::size_t i = 0; i < made.size() && i < most; ++i)
            text += "\n  " + made[i];
        if (made.size() > most)
            text += "\n  (and " + std::to_string(made.size() - most) + " more)";
    }
    return text;
}
