// Names taken in input order by videos converting at the same time.
#include "convert/name_claims.h"

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <vector>

namespace lumivex {
namespace {

// The first of out.gif, out_001.gif, ... that no earlier claim took.
std::string first_free(const std::function<bool(const std::string&)>& taken) {
  std::string name = "out.gif";
  for (int i = 1; taken(name); ++i) name = "out_00" + std::to_string(i) + ".gif";
  return name;
}

TEST(NameClaims, VideosStartedInAnyOrderGetTheirNamesInInputOrder) {
  NameClaims claims;
  std::map<int, std::future<std::string>> names;
  // Later videos ask first; each still waits for the ones before it.
  for (int index : {3, 1, 2, 0})
    names[index] = std::async(std::launch::async, [&claims, index] {
      NameTurn turn(&claims, index);
      return turn.claim(first_free);
    });
  EXPECT_EQ(names[0].get(), "out.gif");
  EXPECT_EQ(names[1].get(), "out_001.gif");
  EXPECT_EQ(names[2].get(), "out_002.gif");
  EXPECT_EQ(names[3].get(), "out_003.gif");
  EXPECT_TRUE(claims.claimed("out_002.gif"));
}

TEST(NameClaims, AVideoThatNamesNothingPassesItsTurnEvenBeforeItComes) {
  NameClaims claims;
  { NameTurn failed_early(&claims, 1); }  // index 1 passes before index 0 has named
  auto later = std::async(std::launch::async, [&claims] {
    NameTurn turn(&claims, 2);
    return turn.claim(first_free);
  });
  std::string first;
  {
    NameTurn turn(&claims, 0);
    first = turn.claim(first_free);
  }
  EXPECT_EQ(first, "out.gif");
  EXPECT_EQ(later.get(), "out_001.gif");
}

TEST(NameClaims, WithoutARunsClaimsNothingIsTakenAndNothingWaits) {
  NameTurn turn(nullptr, 7);
  EXPECT_EQ(turn.claim(first_free), "out.gif");
}

}  // namespace
}  // namespace lumivex
