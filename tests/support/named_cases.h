// The cases of a parameterised test as rows of a table, each with a name: the
// name is the test's name and what a failure prints for the row.
//
//   struct Rule { const char* name; int value; };
//   using protokoll_test::PrintTo;  // in the namespace of the rows
//   INSTANTIATE_TEST_SUITE_P(Rules, Writer, ::testing::Values(Rule{"Zero", 0}),
//                            protokoll_test::CaseName());
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace protokoll_test {

// A row with a name: letters, digits and underscores where it names a test.
template <typename Row>
concept NamedCase = requires(const Row& row) {
  std::string(row.name);
};

// The test's name for a row: the row's name.
struct CaseName {
  template <NamedCase Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    return std::string(info.param.name);
  }
};

// A row printed as its name rather than as its bytes. GoogleTest finds it for
// the rows of a namespace that says `using protokoll_test::PrintTo;`; a
// PrintTo of the row's own type goes before it.
template <NamedCase Row>
void PrintTo(const Row& row, std::ostream* os) {
  *os << row.name;
}

}  // namespace protokoll_test
