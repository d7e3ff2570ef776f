// The tests' main: every test runs on the Null back-end.
#include <gtest/gtest.h>

#include "Platform/Backend/Null/NullBackend.h"

int main(int argc, char** argv) {
    backend::null::install();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
