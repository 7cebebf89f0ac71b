#include "form_fixture.h"

#include "expected_qt.h"

#include <boost/lexical_cast.hpp>

#include <cstdlib>

namespace {

// Run also under German and Turkish locales (the suite's ctest entries set
// LC_ALL): the toolkit takes the locale from the environment, and the numbers
// must not follow it.
TEST(Toolkit, NumbersAreWrittenAndReadInTheCFormWhateverTheLanguage)
{
    EXPECT_EQ(boost::lexical_cast<std::string>(1.2345), "1.2344999999999999");
    EXPECT_EQ(boost::lexical_cast<double>("2.5"), 2.5);
    EXPECT_EQ(std::strtod("2.5", nullptr), 2.5);
}

using Locale = FormTest;

TEST_F(Locale, TheConversionRunsPrintTheSameLines)
{
    Click("Button_1_2");
    EXPECT_EQ(MemoLines(), QStringList{"Memo1"} + expected::qt::button_1_2);
}

} // namespace
