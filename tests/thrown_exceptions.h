#pragma once

#include <SysUtils.h>

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

// What a click's handler may throw, and the text its error box must show:
// one table for every backend's tests.
namespace thrown_exceptions {

struct Case
{
    const char* name;
    std::function<void()> raise;
    std::string message; // UTF-8
};

inline const std::vector<Case> cases{
    {"Exception", [] { throw Exception("Something failed \xe2\x82\xac"); },
     "Something failed \xe2\x82\xac"},
    {"StdException", [] { throw std::runtime_error("bad value 17"); }, "bad value 17"},
    {"BadAlloc", [] { throw std::bad_alloc(); }, "std::bad_alloc"},
    {"AnythingElse", [] { throw 42; }, ""},
};

inline std::string Name(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

} // namespace thrown_exceptions
