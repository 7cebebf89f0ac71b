#pragma once

// The main of a test program, benchmark or tool of ours: what escapes its body
// is said on standard error with the exception's own text, and the program
// ends with exit code 1, never through std::terminate (whose "terminate
// called after throwing an instance of 'Exception'" says nothing of why).

#include <SysUtils.h>

#include <cstdio>
#include <exception>

template <class Body> int GuardedMain(const char* program, Body&& body) noexcept
{
    try {
        return body();
    } catch (const Exception& error) {
        std::fprintf(stderr, "%s: %s\n", program, error.Message.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", program, error.what());
    } catch (...) {
        std::fprintf(stderr, "%s: an exception of an unknown type\n", program);
    }
    return 1;
}
