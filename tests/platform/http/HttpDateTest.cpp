/*
 * Feeds date texts to platform::ParseHttpDate and checks for either an exact count of Unix seconds
 * or an empty result. One instant written in three layouts must give 784111777 each time, and a
 * UTC zone name is read like GMT. Two-digit years land in different centuries: 94 is 1994, 30 is
 * 2030. Refused rows cover 30 February, hour 24, a numeric offset, unknown month or weekday names,
 * a one-digit day after the comma and trailing text.
 */
#include "platform/http/HttpDate.h"

#include <gtest/gtest.h>

namespace {

struct DateCase {
    const char* text;
    // Any negative value takes the refusal branch, so this table cannot express an instant before
    // 1970.
    int64_t seconds;  // -1: not a date
};
class HttpDate : public testing::TestWithParam<DateCase> {};

TEST_P(HttpDate, ReadsTheThreeFormsOnly) {
    auto t = platform::ParseHttpDate(GetParam().text);
    if (GetParam().seconds < 0) {
        EXPECT_FALSE(t.has_value()) << GetParam().text;
    } else {
        // Has to stop the test here, because the next check dereferences the result.
        ASSERT_TRUE(t.has_value()) << GetParam().text;
        EXPECT_EQ(*t, GetParam().seconds) << GetParam().text;
    }
}

// text, Unix seconds (-1: refused)
INSTANTIATE_TEST_SUITE_P(Cases, HttpDate,
                         testing::Values(DateCase{"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
                                         DateCase{"Sunday, 06-Nov-94 08:49:37 GMT", 784111777},
                                         DateCase{"Sun Nov  6 08:49:37 1994", 784111777},
                                         DateCase{"Wed, 15 Nov 2023 06:13:20 GMT", 1700028800},
                                         DateCase{"Wed, 15 Nov 2023 06:13:20 UTC", 1700028800},
                                         DateCase{"Tuesday, 01-Jan-30 00:00:00 GMT", 1893456000},
                                         DateCase{"Thu, 29 Feb 2024 12:00:00 GMT", 1709208000},
                                         DateCase{"Fri, 30 Feb 2024 12:00:00 GMT", -1},
                                         DateCase{"Sun, 06 Nov 1994 24:00:00 GMT", -1},
                                         DateCase{"Sun, 06 Nov 1994 08:49:37 +0100", -1},
                                         DateCase{"Sun, 06 Foo 1994 08:49:37 GMT", -1},
                                         DateCase{"Sun, 6 Nov 1994 08:49:37 GMT", -1},
                                         DateCase{"Sun, 06 Nov 1994 08:49:37 GMT trailing", -1},
                                         DateCase{"Xyz, 06 Nov 1994 08:49:37 GMT", -1},
                                         DateCase{"yesterday at noon", -1}, DateCase{"", -1}));

}  // namespace
