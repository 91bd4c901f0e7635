/*
 * Runs one table of values and patterns through formatNumber and formatNumberInto and expects the
 * same text from both.
 */
#include <gtest/gtest.h>

#include "core/number_format.h"

TEST(NumberFormat, DigitPlacesAndPlainDecimal) {
    struct Case {
        long long value;
        const char* pattern;
        const char* shown;
    };
    // A # without a digit writes nothing, but the pattern's spaces stay, and the leftmost group
    // takes the surplus digits: 1234567 in "### ###" gives "1234 567".
    const Case cases[] = {
        {0, "### ###", " "},
        {5, "### ###", " 5"},
        {120, "### ###", " 120"},
        {1000, "### ###", "1 000"},
        {2500, "### ###", "2 500"},
        {1234567, "### ###", "1234 567"},
        {-120, "### ###", "- 120"},
        {0, "### ### ###", "  "},
        {120, "### ### ###", "  120"},
        {1234567, "### ### ###", "1 234 567"},
        {1234, "### ### ###", " 1 234"},
        {987654321012LL, "### ### ###", "987654 321 012"},
        {0, "D1", "0"},
        {97, "D1", "97"},
        {-7, "D1", "-7"},
        {-9223372036854775807LL - 1, "D1", "-9223372036854775808"},
    };
    // Shared by every row, so text left over from the row before would show up as a mismatch.
    std::string reused;
    for (const Case& c : cases) {
        EXPECT_EQ(formatNumber(c.value, c.pattern), c.shown) << c.value << " in \"" << c.pattern << "\"";
        formatNumberInto(reused, c.value, c.pattern);
        EXPECT_EQ(reused, c.shown);
    }
}
