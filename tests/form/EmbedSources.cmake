# cmake -DSOURCE_DIR=<top of the tree> -DOUTPUT=<file.cpp> -DFILES=<files;...> -P EmbedSources.cmake
# Writes a C++ source that holds the text of each file, named by its path
# relative to the tree (lesson_sources.h): the tests compare the memo's sites
# with the code itself, also where the tests cannot read the tree (a browser,
# Wine).
set(entries "")
foreach(file IN LISTS FILES)
  file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
  file(READ ${file} text)
  string(APPEND entries "        {\"${name}\", R\"marrow_source(${text})marrow_source\"},\n")
endforeach()
file(WRITE ${OUTPUT}.tmp
"// Made by tests/form/EmbedSources.cmake.
#include \"form/lesson_sources.h\"

const std::map<std::string_view, std::string_view>& LessonSources()
{
    static const std::map<std::string_view, std::string_view> sources{
${entries}    };
    return sources;
}
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
