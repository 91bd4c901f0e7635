// Libraries opened when first needed: a missing one (or a missing function of
// one) is reported by name instead of failing the whole program at start.
#include <gtest/gtest.h>

#include "platform/services/shared_library.h"

namespace {

TEST(SharedLibrary, MissingLibraryOrFunctionIsReportedByName) {
    sv::SharedLibrary missing("libstormvane-nothing.so.9");
    EXPECT_FALSE(missing.open());
    EXPECT_NE(missing.error().find("libstormvane-nothing.so.9"), std::string::npos) << missing.error();
    EXPECT_EQ(missing.symbol("anything"), nullptr);

    sv::SharedLibrary maths("libm.so.6");
    ASSERT_TRUE(maths.open()) << maths.error();
    EXPECT_NE(maths.symbol("cos"), nullptr);
    EXPECT_TRUE(maths.error().empty());
    EXPECT_EQ(maths.symbol("no_such_function_here"), nullptr);
    EXPECT_NE(maths.error().find("no_such_function_here"), std::string::npos) << maths.error();
}

}  // namespace
