#include "shell/runs/exercise_2a_lexical_cast.h"

#include "conversion/sixteen_digits.h"
#include "generic/Bruch.h"
#include "shell/MarrowU.h"
#include "shell/runs/labelled_line.h"

#include <boost/lexical_cast.hpp>

#include <string>

void exercise_2a_lexical_cast()
{
    using boost::lexical_cast;

    add_labelled_line("17:      ", lexical_cast<std::string>(17));
    add_labelled_line("1/2:     ", lexical_cast<std::string>(Bruch{1, 2}));
    add_labelled_line("3/4:     ", lexical_cast<std::string>(Bruch{3, 4}));
    add_labelled_line("1.2345:  ", lexical_cast<std::string>(SixteenDigits{1.2345}));
    add_labelled_line("true:    ", lexical_cast<std::string>(true));
    add_labelled_line("false:   ", lexical_cast<std::string>(false));
    // Cast to the char* that the exercise converts. The array itself would
    // give the same text: lexical_cast converts an array of characters as a
    // pointer to its first one, up to the NUL.
    char hello_w[] = "hello w";
    add_labelled_line("hello w: ", lexical_cast<std::string>(static_cast<char*>(hello_w)));

    [[maybe_unused]] const auto half = lexical_cast<Bruch>(std::string("1/2"));
    [[maybe_unused]] const auto three_quarters = lexical_cast<Bruch>(std::string("3/4"));
    [[maybe_unused]] const auto one = lexical_cast<int>(std::string("1"));
    [[maybe_unused]] const auto two_point_three = lexical_cast<double>(std::string("2.3"));
    try {
        [[maybe_unused]] const auto eins = lexical_cast<int>(std::string("eins"));
    } catch (const std::exception& error) {
        Form1->Memo1->Lines->Add(error.what());
    }
}
