#pragma once

// "2 b)": reads three texts as bool and shows both bool values as words.
void exercise_2b();
