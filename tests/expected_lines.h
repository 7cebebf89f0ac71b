/*
 * Holds the expected lines as inline constants, so several source files can include the header and
 * share one definition of each list. The order of the lines counts, and an empty list means that a
 * click appends nothing.
 */
#pragma once

#include <string>
#include <vector>

// The lines that one click on each button appends: one table for every
// backend's tests.
namespace expected {

// Three sorted runs of five lines each. The last has leading zeros, with which the order as text
// equals the order as numbers; without them "14" would come before "2".
inline const std::vector<std::string> button_1_1{"1", "2", "4",  "5",  "6",  "1",  "2", "4",
                                                 "5", "6", "01", "02", "14", "15", "16"};

// bool appears as words in the earlier sections and as 1 and 0 in the later ones, and the failed
// conversions are worded differently too.
inline const std::vector<std::string> button_1_2{
    "2 a)",
    "17:      17",
    "1/2:     1|2",
    "3/4:     3|4",
    "1.2345:  1.2345",
    "true:    true",
    "false:   false",
    "hello w: hello w",
    "Cannot convert 'einhalb' to int",
    "Cannot convert 'eins' to int",
    "2 b)",
    "true:    true",
    "false:   false",
    "2 c)",
    "2 b)",
    "true:    1",
    "false:   0",
    "17:      17",
    "1/2:     1|2",
    "3/4:     3|4",
    "1.2345:  1.2345",
    "true:    1",
    "false:   0",
    "hello w: hello w",
    "bad lexical cast: source type value could not be interpreted as target",
};

inline const std::vector<std::string> button_1_3{"0", "0", "0", "0", "0", "0", "0", "0", "0", "0"};

inline const std::vector<std::string> button_1_4{};

} // namespace expected
