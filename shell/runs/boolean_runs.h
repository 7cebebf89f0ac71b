#pragma once

// "2 b)": reads three texts as bool and shows both bool values as words.
void exercise_2b();

// "2 c)": an empty AnsiString to std::string and back; shows only its heading.
void exercise_2c();

// The second "2 b)": both bool values through boost::lexical_cast, as digits.
void exercise_2b_lexical_cast();
