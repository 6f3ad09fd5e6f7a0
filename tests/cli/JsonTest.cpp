// The JSON writer behind every --json output.

#include <gtest/gtest.h>

#include "Json.h"

TEST(Json, KeepsMemberOrderAndWritesSmallContainersOnOneLine) {
  TJson json = TJson::Object()
                   .Set("zeta", 1)
                   .Set("alpha", TJson::Array().Push(2).Push(-3))
                   .Set("list", TJson::Array().Push(TJson::Object().Set("b", true).Set("a", TJson())))
                   .Set("empty", TJson::Array())
                   .Set("real", 0.25)
                   .Set("big", uint64_t(18446744073709551615ull));
  EXPECT_EQ(json.Dump(),
            "{\n"
            "  \"zeta\": 1,\n"
            "  \"alpha\": [2, -3],\n"
            "  \"list\": [\n"
            "    {\"b\": true, \"a\": null}\n"
            "  ],\n"
            "  \"empty\": [],\n"
            "  \"real\": 0.250000,\n"
            "  \"big\": 18446744073709551615\n"
            "}\n");
}

TEST(Json, EscapesStrings) {
  EXPECT_EQ(JsonQuote("a\"b\\c\nd\te\x01" "f\xc3\xa4"), "\"a\\\"b\\\\c\\nd\\te\\u0001f\xc3\xa4\"");
}
