#pragma once

#include <map>
#include <string_view>

// The lesson's source files (shell/, generic/, conversion/) as the build
// compiled them, by their path relative to the source tree.
const std::map<std::string_view, std::string_view>& LessonSources();
