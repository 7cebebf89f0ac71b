#pragma once

// "2 c)": an empty AnsiString to std::string and back; shows only its heading.
void exercise_2c();
