/*
 * Checks that a log made without an owner starts with Count 32000.
 */
#include <gtest/gtest.h>

#include "protokoll/protokoll.h"

TEST(Smoke, Constructs) {
  TProtokoll p(nullptr);
  EXPECT_EQ(p.Count(), 32000);
}
