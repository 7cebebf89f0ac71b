// The numbers' form under the users' languages.
#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Run also under German and Turkish locales, with the shared suite's clicks
// (the ctest entries set LC_ALL): the toolkit takes the locale from the
// environment, and the numbers must not follow it.
TEST(Toolkit, NumbersAreWrittenAndReadInTheCFormWhateverTheLanguage)
{
    EXPECT_EQ(boost::lexical_cast<std::string>(1.2345), "1.2344999999999999");
    EXPECT_EQ(boost::lexical_cast<double>("2.5"), 2.5);
    EXPECT_EQ(std::strtod("2.5", nullptr), 2.5);
}

} // namespace
