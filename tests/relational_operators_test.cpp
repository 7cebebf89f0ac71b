#include "generic/relational_operators.h"

#include "generic/Bruch.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

struct Six
{
    bool less, less_or_equal, greater, greater_or_equal, equal, not_equal;
    bool operator==(const Six&) const = default;
};

Six CompareSixWays(const Bruch& a, const Bruch& b)
{
    using namespace relational;
    return {a<b, a <= b, a> b, a >= b, a == b, operator!=(a, b)};
}

TEST(RelationalOperators, OnFractions)
{
    EXPECT_EQ(CompareSixWays({1, 2}, {3, 4}), (Six{true, true, false, false, false, true}));
    EXPECT_EQ(CompareSixWays({1, 2}, {2, 4}), (Six{false, true, false, true, true, false}));
    EXPECT_EQ(CompareSixWays({3, 4}, {1, 2}), (Six{false, false, true, true, false, true}));
}

// Records each call of its own < and ==, with the operands' ids in order.
struct Probe
{
    char id;
    int value;
    static inline std::vector<std::string> calls;

    friend bool operator<(const Probe& x, const Probe& y)
    {
        calls.push_back(std::string{x.id, '<', y.id});
        return x.value < y.value;
    }
    friend bool operator==(const Probe& x, const Probe& y)
    {
        calls.push_back(std::string{x.id, '=', y.id});
        return x.value == y.value;
    }
};

TEST(RelationalOperators, EachCallsOneOperationOfTInTheGivenOrder)
{
    const Probe x{'x', 1}, y{'y', 2};
    const struct
    {
        const char* name;
        bool (*apply)(const Probe&, const Probe&);
        bool result;
        const char* call;
    } cases[] = {
        {">", relational::operator><Probe>, false, "y<x"},
        {"<=", relational::operator<=<Probe>, true, "y<x"},
        {">=", relational::operator>=<Probe>, false, "x<y"},
        {"!=", relational::operator!=<Probe>, true, "x=y"},
    };
    for (const auto& c : cases) {
        Probe::calls.clear();
        EXPECT_EQ(c.apply(x, y), c.result) << c.name;
        EXPECT_EQ(Probe::calls, std::vector<std::string>{c.call}) << c.name;
    }
}

TEST(RelationalOperators, OperatorSyntaxReachesTheTemplates)
{
    using namespace relational;
    const Probe x{'x', 2}, y{'y', 2};
    Probe::calls.clear();
    EXPECT_TRUE(x <= y);
    EXPECT_TRUE(x >= y);
    EXPECT_FALSE(x > y);
    EXPECT_EQ(Probe::calls, (std::vector<std::string>{"y<x", "x<y", "y<x"}));
}

// A type with relations of its own, which disagree with the derived ones.
struct OwnRelations
{
    int value;
    // Only named in unevaluated checks (clang: not emitted).
    [[maybe_unused]] friend constexpr bool operator<(OwnRelations a, OwnRelations b)
    {
        return a.value < b.value;
    }
    friend constexpr bool operator>(OwnRelations, OwnRelations) { return true; }
};

namespace with_templates {
using namespace relational;

template <class T>
concept has_derived_relations = requires(const T& a)
{
    {
        a > a
        } -> std::same_as<bool>;
    {
        a <= a
        } -> std::same_as<bool>;
    {
        a >= a
        } -> std::same_as<bool>;
    {
        a != a
        } -> std::same_as<bool>;
};

// The templates do not take over where a type or the language has its own.
static_assert(OwnRelations{1} > OwnRelations{2});
static_assert(2 > 1 && !(1 > 2) && 1 <= 1 && 1 != 2);
// (std::string_view: the standard library of Emscripten 3.1.6 has no constexpr std::string.)
static_assert(std::string_view("b") > std::string_view("a") &&
              std::string_view("a") <= std::string_view("a"));
static_assert(has_derived_relations<std::string> && has_derived_relations<int>);
static_assert(has_derived_relations<Bruch>);

// Without a < of its own, a type gets no > from them either.
struct NoOrder
{
};
static_assert(!has_derived_relations<NoOrder>);

} // namespace with_templates

// The operators from here on are only named in unevaluated operands (clang:
// not emitted).

// Shaped like Bruch for the operator lookup: a plain == at namespace scope and
// no != of its own; its == is noexcept, the template != is not, so noexcept of
// an expression tells which of the two it calls.
struct PlainEquality
{
    int value;
};
[[maybe_unused]] bool operator==(const PlainEquality& x, const PlainEquality& y) noexcept
{
    return x.value == y.value;
}

namespace with_templates {

// a != b: the template and the rewritten !(a == b) and !(b == a) all match
// exactly; a rewritten one wins, being no template. Called by name, the
// template runs.
constexpr PlainEquality a{1}, b{2};
static_assert(noexcept(a != b));
static_assert(!noexcept(operator!=(a, b)));

} // namespace with_templates

// The reversed candidate is real: with an == only for (Left, Right), the one
// candidate for right != left is !(left == right).
struct Left
{
    int value;
};
struct Right
{
    int value;
};
[[maybe_unused]] bool operator==(const Left& x, const Right& y)
{
    return x.value == y.value;
}
template <class X, class Y>
concept not_equal_comparable = requires(const X& x, const Y& y)
{
    x != y;
};
static_assert(not_equal_comparable<Right, Left> && not_equal_comparable<Left, Right>);

// Of the two rewritten candidates for a != b, the one not reversed wins: the ==
// it calls sees a on its left.
struct Ordered
{
    int value;
};
const Ordered* left_of_last_equality = nullptr;
bool operator==(const Ordered& x, const Ordered& y)
{
    left_of_last_equality = &x;
    return x.value == y.value;
}

TEST(RelationalOperators, NotEqualIsRewrittenInTheWrittenOrder)
{
    using namespace relational;
    const Ordered a{1}, b{2};
    EXPECT_TRUE(a != b);
    EXPECT_EQ(left_of_last_equality, &a);
    EXPECT_TRUE(b != a);
    EXPECT_EQ(left_of_last_equality, &b);
}

} // namespace

// A type of the operators' own namespace, only for argument-dependent lookup.
namespace relational {
struct Tag
{
};
} // namespace relational

namespace {

template <class T> struct Tagged
{
    int value;
};
template <class T> bool operator<(const Tagged<T>& x, const Tagged<T>& y)
{
    return x.value < y.value;
}

TEST(RelationalOperators, ArgumentDependentLookupFindsThemWithoutAUsing)
{
    const Tagged<relational::Tag> one{1}, two{2};
    EXPECT_TRUE(two > one);
    EXPECT_FALSE(one > two);
    EXPECT_TRUE(one <= two);
}

// The nested requirements of the concepts mean what the compound requirement
// { x < y } -> std::convertible_to<bool> would.
template <class T>
concept compound_less_than_comparable = requires(const T& x, const T& y)
{
    {
        x < y
        } -> std::convertible_to<bool>;
};

struct VoidLess
{
    [[maybe_unused]] friend void operator<(const VoidLess&, const VoidLess&) {}
};
struct ExplicitTruth
{
    explicit operator bool() const { return true; }
};
struct ExplicitLess
{
    [[maybe_unused]] friend ExplicitTruth operator<(const ExplicitLess&, const ExplicitLess&)
    {
        return {};
    }
};
struct ReferenceLess
{
    [[maybe_unused]] friend const bool& operator<(const ReferenceLess&, const ReferenceLess&)
    {
        static const bool result = false;
        return result;
    }
};

template <class... T> constexpr bool nested_as_compound()
{
    return ((relational::less_than_comparable<T> == compound_less_than_comparable<T>)&&...);
}
static_assert(nested_as_compound<int, Bruch, Probe, with_templates::NoOrder, VoidLess, ExplicitLess,
                                 ReferenceLess>());
static_assert(relational::less_than_comparable<ReferenceLess> &&
              !relational::less_than_comparable<ExplicitLess> &&
              !relational::less_than_comparable<VoidLess>);

// Where no using brings the operators in, ordinary lookup does not find them;
// argument-dependent lookup does, for an argument whose associated namespaces
// include relational (here through a template argument).
template <class T>
concept has_greater = requires(const T& a)
{
    a > a;
};
static_assert(!has_greater<Probe> && !has_greater<Bruch>);
static_assert(has_greater<Tagged<relational::Tag>>);

} // namespace
